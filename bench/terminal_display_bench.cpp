// Bytes written and time spent per terminal frame, for the changes the programs make: a highlight
// bar move and a window scroll in the viewer's menu, one fade step and one wipe step in mode 0x13.
// Each goes beside a full repaint of the same frame, the baseline a display without a shadow pays.
//
// A change is timed both ways (A to B, then B to A, each iteration one frame), so that the shadow is
// always one change behind, as it is between two retraces; the repaint alternates the same way, so
// that it too renders each picture afresh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/headless.h"
#include "hosts/terminal/display.h"
#include "viewer/viewer.h"

namespace {

using hosts::terminal::ColourForm;
using hosts::terminal::Display;

struct Change {
  pc::Machine a;
  pc::Machine b;
};

// The viewer's menu at each key wait, with Down pressed five times: the first four move the bar,
// the fifth scrolls the window.
std::vector<pc::Video> menu_waits() {
  std::vector<pc::Video> waits;
  pc::Machine m;
  hosts::BytesKeySource keys(std::string("\x00\x50\x00\x50\x00\x50\x00\x50\x00\x50\x1b", 11));
  hosts::HeadlessHost host(keys);
  host.on_wait([&waits](pc::Machine& at) { waits.push_back(at.video()); });
  m.attach(&host);
  common::run_program(m, viewer::program);
  return waits;
}

Change menu_change(std::size_t from) {
  static const std::vector<pc::Video> waits = menu_waits();
  Change c;
  c.a.video() = waits.at(from);
  c.b.video() = waits.at(from + 1);
  return c;
}

// A 320x200 scene of bands and gradients in a palette of its own.
void load_picture(pc::Machine& m, std::array<std::uint8_t, pc::frame_buffer_bytes>& pixels) {
  m.bios_set_mode(pc::mode_graphics);
  for (int i = 0; i < 256; ++i) {
    m.dac().set_entry(static_cast<std::size_t>(i),
                      {static_cast<std::uint8_t>(i / 4), static_cast<std::uint8_t>((i * 5) % 64),
                       static_cast<std::uint8_t>(63 - i / 4)});
  }
  for (int y = 0; y < pc::graphics_height; ++y) {
    for (int x = 0; x < pc::graphics_width; ++x) {
      const int v = (x * x / 97 + y * 3 + (x / 40) * 31) % 256;
      pixels[static_cast<std::size_t>(y * pc::graphics_width + x)] = static_cast<std::uint8_t>(v);
    }
  }
}

// The rows wipe after `steps` steps: row 2i from the top and row 199-2i from the bottom each step.
void wipe_rows(pc::Machine& m, const std::array<std::uint8_t, pc::frame_buffer_bytes>& pixels, int steps) {
  for (int i = 0; i < steps; ++i) {
    for (const int row : {2 * i, 199 - 2 * i}) {
      std::copy_n(pixels.begin() + row * pc::graphics_width, pc::graphics_width,
                  m.video().frame_buffer.begin() + row * pc::graphics_width);
    }
  }
}

Change wipe_step() {
  Change c;
  std::array<std::uint8_t, pc::frame_buffer_bytes> pixels{};
  load_picture(c.a, pixels);
  load_picture(c.b, pixels);
  wipe_rows(c.a, pixels, 50);
  wipe_rows(c.b, pixels, 51);
  return c;
}

// One step of a fade to black: every DAC component above zero one lower.
Change fade_step() {
  Change c;
  std::array<std::uint8_t, pc::frame_buffer_bytes> pixels{};
  load_picture(c.a, pixels);
  c.a.video().frame_buffer = pixels;
  load_picture(c.b, pixels);
  c.b.video().frame_buffer = pixels;
  for (std::size_t i = 0; i < pc::Dac::entries; ++i) {
    const pc::Rgb6 e = c.b.dac().entry(i);
    const auto down = [](std::uint8_t v) { return static_cast<std::uint8_t>(v > 0 ? v - 1 : 0); };
    c.b.dac().set_entry(i, {down(e.r), down(e.g), down(e.b)});
  }
  return c;
}

enum class Kind { change, full_repaint };

// The range argument is the colour form: 0 24-bit, 1 the 256-colour palette, 2 the 16 ANSI colours.
void run(benchmark::State& state, const Change& change, Kind kind) {
  constexpr std::array forms = {ColourForm::direct, ColourForm::indexed, ColourForm::ansi16};
  constexpr std::array labels = {"24-bit", "256-colour", "16-colour"};
  const auto form = forms.at(static_cast<std::size_t>(state.range(0)));
  Display display({form, hosts::terminal::ImageForm::symbols}, {});
  std::string out;
  display.frame(change.a, out);
  std::size_t bytes = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const pc::Machine& target = frames % 2 == 0 ? change.b : change.a;
    if (kind == Kind::full_repaint) display.forget();
    out.clear();
    display.frame(target, out);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    ++frames;
  }
  state.counters["bytes_per_frame"] =
      static_cast<double>(bytes) / static_cast<double>(std::max<std::int64_t>(1, frames));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetLabel(labels.at(static_cast<std::size_t>(state.range(0))));
}

void BM_TerminalBarMove(benchmark::State& s) {
  run(s, menu_change(0), Kind::change);
}
void BM_TerminalBarMoveFullRepaint(benchmark::State& s) {
  run(s, menu_change(0), Kind::full_repaint);
}
void BM_TerminalWindowScroll(benchmark::State& s) {
  run(s, menu_change(4), Kind::change);
}
void BM_TerminalWindowScrollFullRepaint(benchmark::State& s) {
  run(s, menu_change(4), Kind::full_repaint);
}
void BM_TerminalFadeStep(benchmark::State& s) {
  run(s, fade_step(), Kind::change);
}
void BM_TerminalFadeStepFullRepaint(benchmark::State& s) {
  run(s, fade_step(), Kind::full_repaint);
}
void BM_TerminalWipeStep(benchmark::State& s) {
  run(s, wipe_step(), Kind::change);
}
void BM_TerminalWipeStepFullRepaint(benchmark::State& s) {
  run(s, wipe_step(), Kind::full_repaint);
}

BENCHMARK(BM_TerminalBarMove)->DenseRange(0, 2);
BENCHMARK(BM_TerminalBarMoveFullRepaint)->DenseRange(0, 2);
BENCHMARK(BM_TerminalWindowScroll)->DenseRange(0, 2);
BENCHMARK(BM_TerminalWindowScrollFullRepaint)->DenseRange(0, 2);
BENCHMARK(BM_TerminalFadeStep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalFadeStepFullRepaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalWipeStep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalWipeStepFullRepaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
