// The window display: the time to raster and show one frame, for a text frame (the viewer's bar moving)
// and a mode 0x13 frame (a fade step), at window sizes from 960x720 to full HD and beyond; and the
// pacing of whole runs of the advert and the intro, each stretch between two keys timed on the
// simulated clock and on the wall clock.
//
// SDL's dummy driver, drawing in memory with the software renderer, unless SDL_VIDEODRIVER names
// another (x11, with DISPLAY, for a real X server and its renderer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "advert/advert.h"
#include "common/platform.h"
#include "hosts/headless.h"
#include "hosts/window/host.h"
#include "hosts/window/screen.h"
#include "intro/intro.h"
#include "viewer/viewer.h"

namespace {

using hosts::window::Frame;
using hosts::window::Screen;

std::unique_ptr<Screen> open_screen(int width, int height) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  return std::make_unique<Screen>(Screen::Options{"bench", width, height, false});
}

// Two machines whose screens differ as they do between two retraces.
struct Pair {
  pc::Machine a;
  pc::Machine b;
};

void menu_pair(Pair& p) {
  std::vector<pc::Video> waits;
  pc::Machine m;
  hosts::BytesKeySource keys(std::string("\x00\x50\x1b", 3));
  hosts::HeadlessHost host(keys);
  host.on_wait([&waits](pc::Machine& at) { waits.push_back(at.video()); });
  m.attach(&host);
  common::run_program(m, viewer::program);
  p.a.video() = waits.at(0);
  p.b.video() = waits.at(1);
}

void fade_pair(Pair& p) {
  for (pc::Machine* m : {&p.a, &p.b}) {
    m->bios_set_mode(pc::mode_graphics);
    for (std::size_t i = 0; i < pc::frame_buffer_bytes; ++i)
      m->video().frame_buffer[i] = static_cast<std::uint8_t>((i % 320 + i / 320) & 0xFF);
  }
  for (unsigned i = 0; i < 256; ++i) {
    const pc::Rgb6 c{static_cast<std::uint8_t>(i / 4), static_cast<std::uint8_t>((i * 5) % 64),
                     static_cast<std::uint8_t>(63 - i / 4)};
    p.a.dac().set_entry(i, c);
    p.b.dac().set_entry(i, {static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2),
                            static_cast<std::uint8_t>(c.b / 2)});
  }
}

void show_frames(benchmark::State& state, void (*make)(Pair&)) {
  const auto screen = open_screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4);
  Pair pair;
  make(pair);
  render::Image scratch;
  Frame frame;
  bool flip = false;
  for (auto _ : state) {
    hosts::window::draw_frame(flip ? pair.b : pair.a, scratch, frame);
    screen->show(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
    flip = !flip;
  }
}

void BM_WindowTextFrame(benchmark::State& state) {
  show_frames(state, menu_pair);
}
void BM_WindowGraphicsFrame(benchmark::State& state) {
  show_frames(state, fade_pair);
}
// The argument is the window's width, at 4:3.
BENCHMARK(BM_WindowTextFrame)->Arg(960)->Arg(1440)->Arg(1920)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowGraphicsFrame)
    ->Arg(960)
    ->Arg(1440)
    ->Arg(1920)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole run in the window, a key typed as soon as the program waits: each stretch between keys (the
// advert's fades, the intro's wipes and its fade) on both clocks, from its first retrace to its last,
// the wall clock read as each retrace is done with (shown, or left out as not changed).
class RetraceClock final : public pc::Host {
 public:
  using Clock = std::chrono::steady_clock;
  struct Stretch {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    Clock::time_point first_at;
    Clock::time_point last_at;
  };

  explicit RetraceClock(pc::Host& inner) : inner_(inner) {}
  void retrace(pc::Machine& m) override {
    inner_.retrace(m);
    const auto now = Clock::now();
    if (!open_) stretches_.push_back({m.retraces(), m.retraces(), now, now});
    open_ = true;
    stretches_.back().last = m.retraces();
    stretches_.back().last_at = now;
  }
  void await_key(pc::Machine& m) override {
    open_ = false;
    inner_.await_key(m);
  }
  const std::vector<Stretch>& stretches() const { return stretches_; }

 private:
  pc::Host& inner_;
  bool open_ = false;
  std::vector<Stretch> stretches_;
};

void pacing_run(benchmark::State& state, void (*entry)(), int keys) {
  for (auto _ : state) {
    int typed = 0;
    pc::Machine machine;
    hosts::window::WindowHost host(open_screen(960, 720));
    host.on_wait({[&](pc::Machine&) {
                    SDL_Event e{};
                    e.type = SDL_TEXTINPUT;
                    e.text.text[0] = typed++ < keys ? ' ' : '\x1b';
                    SDL_PushEvent(&e);
                  },
                  {}});
    RetraceClock clock(host);
    machine.attach(&clock);
    common::run_program(machine, entry);
    machine.attach(nullptr);
    for (std::size_t i = 0; i < clock.stretches().size(); ++i) {
      const auto& s = clock.stretches()[i];
      const double simulated = static_cast<double>((s.last - s.first) * pc::timing::retrace_period) / 1e6;
      const double wall = std::chrono::duration<double, std::milli>(s.last_at - s.first_at).count();
      const std::string n = std::to_string(i + 1);
      state.counters["s" + n + "_sim_ms"] = simulated;
      state.counters["s" + n + "_wall_ms"] = wall;
      state.counters["s" + n + "_wall_over_sim"] = simulated > 0 ? wall / simulated : 0;
    }
  }
}

void BM_WindowPacingAdvert(benchmark::State& state) {
  pacing_run(state, advert::program, 2);
}
void BM_WindowPacingIntro(benchmark::State& state) {
  pacing_run(state, intro::program, 2);
}
BENCHMARK(BM_WindowPacingAdvert)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPacingIntro)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
