// The player's pieces with pictures, in the super VGA's 640x400: the time of one scroll step as a key
// held down makes them (the rows that come in drawn, the frame written to display memory a window at a
// time, the machine's side of it included), for a step of one row and of a screen; and the time to make
// a piece ready (its pictures brought to the palette), for pictures of growing size; and the terminal's
// frame after such a step, the whole 640x400 as a kitty or sixel image.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/keys.h"
#include "common/platform.h"
#include "hosts/headless.h"
#include "hosts/terminal/display.h"
#include "play/piece_screen.h"

namespace {

// 80 columns by `rows`, every cell a glyph of its own colours, and a picture of `size` x `size` pixels
// at every tenth row.
art::Piece piece_of(int rows, int size) {
  art::Piece p;
  p.format = art::Format::ansi;
  p.width = 80;
  p.height = rows;
  for (int i = 0; i < 80 * rows; ++i)
    p.cells.push_back({static_cast<std::uint8_t>(33 + i % 90), static_cast<std::uint8_t>(1 + i % 127)});
  for (int r = 0; r < rows; r += 10) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x)
        pixels.push_back(static_cast<std::uint32_t>((x * 255 / size) << 16 | (y * 255 / size) << 8 | 0x40));
    }
    p.pictures.push_back({r, 4, size, size, std::move(pixels)});
  }
  return p;
}

// Key codes for `steps` steps down by `scan`, then Escape.
std::string held(std::uint8_t scan, int steps) {
  std::string keys;
  for (int i = 0; i < steps; ++i)
    keys += {static_cast<char>(common::keys::extended), static_cast<char>(scan)};
  return keys + "\x1b";
}

void BM_ScrollStep(benchmark::State& state) {
  const auto scan = static_cast<std::uint8_t>(state.range(0));
  constexpr int steps = 100;
  // Tall enough that a hundred screens down is still inside it.
  // Small pictures, so that making the piece ready (BM_MakeReady) adds little to the steps' time.
  const art::Piece piece = piece_of(scan == common::keys::scan_down ? 200 : 2600, 32);
  for (auto _ : state) {
    pc::Machine machine;
    hosts::BytesKeySource keys(held(scan, steps));
    hosts::HeadlessHost host(keys);
    machine.attach(&host);
    common::run_program(machine, [&] {
      play::Settings settings;
      play::Entry entry;
      play::show_pictured_piece(entry, piece, {}, settings, true, art::AnsiRules::scene);
    });
    benchmark::DoNotOptimize(machine.super_memory().frame().data());
  }
  // A step's time: the run's over its steps (the first screen's drawing and the set-up among them).
  state.counters["step"] =
      benchmark::Counter(static_cast<double>(steps) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScrollStep)
    ->Arg(common::keys::scan_down)
    ->Arg(common::keys::scan_page_down)
    ->Unit(benchmark::kMillisecond);

void BM_MakeReady(benchmark::State& state) {
  const art::Piece piece = piece_of(25, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const play::PicturedPiece p = play::pictured_piece(piece);
    benchmark::DoNotOptimize(p.pictures.data());
  }
  state.SetItemsProcessed(state.iterations() * 3 * state.range(0) * state.range(0));
}
BENCHMARK(BM_MakeReady)->Arg(64)->Arg(256)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_TerminalImageStep(benchmark::State& state) {
  using namespace hosts::terminal;
  const auto form = static_cast<ImageForm>(state.range(0));
  pc::Machine a;
  pc::Machine b;
  for (pc::Machine* m : {&a, &b}) {
    m->vbe_set_mode(pc::vbe::mode_640x400);
    for (std::uint16_t w = 0; w < pc::vbe::window_positions; ++w) {
      m->vbe_set_window(0, w);
      std::vector<std::uint8_t> window(pc::vbe::window_bytes);
      for (std::size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<std::uint8_t>((i / 8 + w + (m == &b ? 1 : 0)) % 16);
      m->store_block(pc::segment_graphics, 0, window);
    }
  }
  Display display({ColourForm::direct, form}, {160, 50, 10, 20});
  std::string out;
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    pc::Machine& m = flip ? a : b;
    m.advance(pc::timing::retrace_period * Display::still_retraces);
    display.frame(m, out);
    benchmark::DoNotOptimize(out.data());
    flip = !flip;
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_TerminalImageStep)
    ->Arg(static_cast<int>(hosts::terminal::ImageForm::kitty))
    ->Arg(static_cast<int>(hosts::terminal::ImageForm::sixels))
    ->Unit(benchmark::kMillisecond);

}  // namespace
