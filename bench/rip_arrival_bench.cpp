// A RIPscrip screen arriving in the player, headless (no sleeping, nothing shown): the processor time
// the whole run takes against the simulated time the arrival lasts, at the line speeds, beside the
// same screen drawn at once. The share of a processor a display's run would take is the counter.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/platform.h"
#include "hosts/drive/tree.h"
#include "hosts/headless.h"
#include "pc/machine.h"
#include "play/play.h"

namespace {

void BM_RipArrival(benchmark::State& state) {
  std::ifstream in(PRESENTER_SOURCE_DIR "/tests/data/art/every-command.rip", std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  const auto baud = static_cast<std::uint32_t>(state.range(0));
  double simulated = 0;
  for (auto _ : state) {
    auto drive = std::make_shared<hosts::DriveTree>();
    hosts::DriveTree::add(drive->root(), hosts::DriveTree::file("every.rip", {file.begin(), file.end()}));
    pc::Machine machine;
    machine.mount(drive);
    machine.set_command_tail(play::command_tail_for(baud));
    hosts::BytesKeySource keys("\x1B");
    hosts::HeadlessHost host(keys);
    machine.attach(&host);
    benchmark::DoNotOptimize(common::run_program(machine, play::program));
    simulated = static_cast<double>(machine.now()) / 1e9;
  }
  state.counters["simulated_s"] = simulated;
  // Seconds of processor a simulated second.
  state.counters["processor_share"] =
      benchmark::Counter(simulated * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RipArrival)->Arg(0)->Arg(2400)->Arg(9600)->Arg(57600)->Unit(benchmark::kMillisecond);

}  // namespace
