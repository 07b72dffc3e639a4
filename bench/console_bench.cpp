// Throughput of the ANSI console driver: bytes of art a second into the text page, and of the art-file
// mode's sixel pictures.
#include <benchmark/benchmark.h>

#include <string>

#include "pc/ansi_art.h"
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

// A sixel picture of `width` x `height` pixels in 16 colours, each band a pass of every colour joined by
// "$", as encoders write them: runs as repeats where they are long, single sixels elsewhere.
std::string sixel_text(int width, int height) {
  std::string s = "\x1bP0;0;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int c = 0; c < 16; ++c)
    s += "#" + std::to_string(c) + ";2;" + std::to_string(c * 6) + ";50;" + std::to_string(100 - c * 6);
  for (int band = 0; band * 6 < height; ++band) {
    for (int c = 0; c < 16; ++c) {
      s += "#" + std::to_string(c);
      for (int x = 0; x < width; x += 8) {
        if ((x / 8 + band + c) % 5 == 0) {
          s += "!8~";
        } else {
          for (int k = 0; k < 8; ++k) s += static_cast<char>('?' + ((x + k) * 7 + band + c) % 64);
        }
      }
      s += c == 15 ? "-" : "$";
    }
  }
  return s + "\x1b\\";
}

// Sixel pictures read by the art-file mode, decoded as the data streams: bytes of data a second, and the
// pixels a second, for a quarter screen, a 640x400 screen and four screens.
void BM_ConsoleSixelPicture(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const std::string text = sixel_text(width, height);
  const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  for (auto _ : state) {
    const pc::AnsiArt art = pc::read_ansi_art(bytes, 160);
    benchmark::DoNotOptimize(art.terminal.pictures.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["pixels"] =
      benchmark::Counter(static_cast<double>(width) * height * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConsoleSixelPicture)
    ->Args({320, 200})
    ->Args({640, 400})
    ->Args({1280, 800})
    ->Unit(benchmark::kMillisecond);

}  // namespace
