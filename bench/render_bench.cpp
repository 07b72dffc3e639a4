// The render tool's whole path, an ANSI file's bytes to PNG bytes in memory, and its three stages apart:
// the console driver drawing the text page (every scrolled row kept), the raster, and the PNG.
#include <benchmark/benchmark.h>

#include "tools/content_compiler/readers.h"
#include "tools/render/picture.h"

namespace {

// 173 rows, 26.7 KB: seven of the pack's pieces one under the other, their clears taken out.
const content::Bytes& tall_piece() {
  static const content::Bytes bytes =
      content::read_file(std::string(PRESENTER_SOURCE_DIR) + "/bench/data/tall-piece.ans");
  return bytes;
}

void BM_RenderTallPiece(benchmark::State& state) {
  const auto text = content::ans_body(tall_piece());
  std::size_t png = 0;
  for (auto _ : state) {
    const render::Image image = render_tool::render_ans(text, true);
    png = render_tool::png_bytes(image).size();
    benchmark::DoNotOptimize(png);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["png_bytes"] = static_cast<double>(png);
}
BENCHMARK(BM_RenderTallPiece)->Unit(benchmark::kMillisecond);

void BM_RenderTallPieceConsole(benchmark::State& state) {
  const auto text = content::ans_body(tall_piece());
  for (auto _ : state) benchmark::DoNotOptimize(render_tool::ans_rows(text, true).data());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RenderTallPieceConsole)->Unit(benchmark::kMillisecond);

void BM_RenderTallPieceRaster(benchmark::State& state) {
  const auto rows = render_tool::ans_rows(content::ans_body(tall_piece()), true);
  for (auto _ : state) benchmark::DoNotOptimize(render_tool::draw_rows(rows, true).pixels.data());
}
BENCHMARK(BM_RenderTallPieceRaster)->Unit(benchmark::kMillisecond);

void BM_RenderTallPiecePng(benchmark::State& state) {
  const render::Image image = render_tool::render_ans(content::ans_body(tall_piece()), true);
  for (auto _ : state) benchmark::DoNotOptimize(render_tool::png_bytes(image).data());
}
BENCHMARK(BM_RenderTallPiecePng)->Unit(benchmark::kMillisecond);

}  // namespace
