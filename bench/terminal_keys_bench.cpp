// The terminal's key decoder on what a terminal may send: a stream of typed keys, and a string that does
// not end (a DCS of endless data), each read 4 KiB at a time as the host reads them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hosts/terminal/keys.h"

namespace {

using hosts::terminal::InputEvent;
using hosts::terminal::KeyDecoder;

void feed_reads(benchmark::State& state, const std::string& opening, const std::string& read) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    decoder.feed(opening, std::chrono::nanoseconds(0), out);
    for (int i = 0; i < 2048; ++i) {  // 8 MiB
      decoder.feed(read, std::chrono::nanoseconds(i + 1), out);
      out.clear();
    }
    bytes += 2048 * read.size();
    benchmark::DoNotOptimize(decoder.held());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_TypedKeys(benchmark::State& state) {
  std::string read;
  while (read.size() < 4096) read += "abc\x1b[A";
  feed_reads(state, "", read.substr(0, 4096));
}
BENCHMARK(BM_TypedKeys)->Unit(benchmark::kMillisecond);

void BM_StringThatDoesNotEnd(benchmark::State& state) {
  feed_reads(state, "\x1bP", std::string(4096, 'x'));
}
BENCHMARK(BM_StringThatDoesNotEnd)->Unit(benchmark::kMillisecond);

}  // namespace
