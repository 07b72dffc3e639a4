// The speaker's samples: what a second of sound costs to make, by the tone's pitch (a low note to a
// divisor of 2, the timer's fastest wave, far above hearing), the changes a program makes in it (a
// steady tone, or a program moving the cone itself through port 0x61 at every sample), at 48 kHz.
#include <benchmark/benchmark.h>

#include <vector>

#include "pc/machine.h"
#include "pc/speaker_samples.h"

namespace {

void BM_SpeakerSecondOfTone(benchmark::State& state) {
  const auto divisor = static_cast<std::uint16_t>(state.range(0));
  for (auto _ : state) {
    pc::Machine machine;
    machine.speaker().listen(0);
    pc::SpeakerSamples samples(48000);
    std::vector<std::int16_t> out;
    out.reserve(48000);
    machine.out(pc::port_timer_mode, 0xB6);
    machine.out(pc::port_timer_channel_2, static_cast<std::uint8_t>(divisor & 0xFF));
    machine.out(pc::port_timer_channel_2, static_cast<std::uint8_t>(divisor >> 8));
    machine.out(pc::port_system_control, 0x03);
    for (int retrace = 0; retrace < 70; ++retrace) {
      machine.advance(pc::timing::retrace_period);
      samples.take(machine.speaker(), machine.now(), out);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::to_string(pc::timer_clock_hz / divisor) + " Hz");
}
BENCHMARK(BM_SpeakerSecondOfTone)->Arg(2)->Arg(100)->Arg(2712)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SpeakerSecondOfConeMovedByThePort(benchmark::State& state) {
  for (auto _ : state) {
    pc::Machine machine;
    machine.speaker().listen(0);
    pc::SpeakerSamples samples(48000);
    std::vector<std::int16_t> out;
    out.reserve(48000);
    for (int retrace = 0; retrace < 70; ++retrace) {
      for (int i = 0; i < 686; ++i) {
        machine.out(pc::port_system_control, static_cast<std::uint8_t>(i & 1 ? 0x02 : 0x00));
        machine.advance(18'000);
      }
      samples.take(machine.speaker(), machine.now(), out);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SpeakerSecondOfConeMovedByThePort)->Unit(benchmark::kMillisecond);

}  // namespace
