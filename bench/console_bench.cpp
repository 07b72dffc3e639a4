// Throughput of the ANSI console driver: bytes of art a second into the text page.
#include <benchmark/benchmark.h>

#include <string>

#include "pc/console.h"

namespace {

// A piece as editors save them: colour changes every few cells, shade blocks, cursor-forward runs, a
// CR LF per row, scrolling past the bottom once the page is full.
std::string art_bytes(std::size_t rows) {
  std::string s = "\x1b[40m\x1b[2J";
  const char* colours[] = {"\x1b[0;34m", "\x1b[1;34m", "\x1b[0;36;44m", "\x1b[1;37;46m", "\x1b[0;33m"};
  for (std::size_t r = 0; r < rows; ++r) {
    for (int c = 0; c < 79; c += 4) {
      s += colours[(r + c / 4) % 5];
      s += (c % 12 == 0) ? "\x1b[2C\xB0\xB1" : "\xDB\xB2\xB1\xB0";
    }
    s += "\r\n";
  }
  return s + "\x1b[0m\x1b[255D";
}

void BM_ConsoleArt(benchmark::State& state) {
  const std::string art = art_bytes(static_cast<std::size_t>(state.range(0)));
  const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(art.data()), art.size()};
  pc::Video video;
  pc::Console console;
  for (auto _ : state) {
    console.write(bytes, video);
    benchmark::DoNotOptimize(video.text_page.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}
BENCHMARK(BM_ConsoleArt)->Arg(25)->Arg(100)->Arg(400);

}  // namespace
