// The XBin reader on the viewer's menu screen (80x25, the largest BIN piece of the pack), plain and
// compressed, and on taller pieces made of it stacked: 25 to 1600 rows. Its cells a second are the
// items; its file's bytes a second the bytes.
#include <benchmark/benchmark.h>

#include "art/readers.h"
#include "tools/content_compiler/readers.h"

namespace {

constexpr std::size_t header_bytes = 11;
constexpr int menu_rows = 25;

// The menu screen's XBin `times` over, one under the other: its header with the height multiplied, then
// its cells again and again (the compressed runs never cross a row's end, so they stack as well).
content::Bytes stacked(const char* name, int times) {
  const content::Bytes one = content::read_file(std::string(PRESENTER_SOURCE_DIR) + "/bench/data/" + name);
  content::Bytes file(one.begin(), one.begin() + header_bytes);
  const int rows = menu_rows * times;
  file[7] = static_cast<std::uint8_t>(rows & 0xFF);
  file[8] = static_cast<std::uint8_t>(rows >> 8);
  for (int k = 0; k < times; ++k) file.insert(file.end(), one.begin() + header_bytes, one.end());
  return file;
}

void BM_ReadXBin(benchmark::State& state, const char* name) {
  const content::Bytes file = stacked(name, static_cast<int>(state.range(0)));
  std::size_t cells = 0;
  for (auto _ : state) {
    const art::Piece piece = art::read_xbin(file);
    cells = piece.cells.size();
    benchmark::DoNotOptimize(piece.cells.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cells));
  state.counters["rows"] = static_cast<double>(menu_rows * state.range(0));
}
BENCHMARK_CAPTURE(BM_ReadXBin, plain, "menu.xb")
    ->RangeMultiplier(4)
    ->Range(1, 64)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadXBin, compressed, "menu-compressed.xb")
    ->RangeMultiplier(4)
    ->Range(1, 64)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
