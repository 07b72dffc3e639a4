// The render tool's whole path, an ANSI file's bytes to PNG bytes in memory, and its three stages apart:
// the console driver drawing the piece onto its canvas, the raster, and the PNG; then the
// raster alone in the PC's other fonts and cell widths, and over cells of colours of their own; the
// PNG of one screen (one part, libdeflate) and of the tall piece drawn in bands (zlib's primed parts on
// threads); and the recordings' stages: a GIF frame's LZW coding, and the intro recorded whole.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "art/readers.h"
#include "intro/intro.h"
#include "pc/ansi_art.h"
#include "pc/fonts.h"
#include "render/text_raster.h"
#include "tools/content_compiler/readers.h"
#include "tools/render/gif_lzw.h"
#include "tools/render/picture.h"
#include "tools/render/piece_picture.h"
#include "tools/render/recording.h"

namespace {

// 173 rows, 26.7 KB: seven of the pack's pieces one under the other, their clears taken out.
const content::Bytes& tall_piece() {
  static const content::Bytes bytes =
      content::read_file(std::string(PRESENTER_SOURCE_DIR) + "/bench/data/tall-piece.ans");
  return bytes;
}

// The tall piece's cells as the reader of ANSI files leaves them, two bytes a cell, 80 to a row.
const std::vector<std::uint8_t>& tall_rows() {
  static const std::vector<std::uint8_t> rows = [] {
    const art::Piece piece = art::read_piece("tall-piece.ans", tall_piece());
    std::vector<std::uint8_t> bytes;
    for (const art::Cell& c : piece.cells) bytes.insert(bytes.end(), {c.glyph, c.attribute});
    return bytes;
  }();
  return rows;
}

// The file as the render tool reads art files: the formats' reader (SAUCE, then the console's
// art-file mode onto a growing canvas) and the piece drawn in the look it asks for, then the PNG.
void BM_RenderTallPieceAsArt(benchmark::State& state) {
  std::size_t png = 0;
  for (auto _ : state) {
    const art::Piece piece = art::read_piece("tall-piece.ans", tall_piece());
    std::vector<std::string> notes;
    const render::Image image = render_tool::draw_piece(piece, {}, notes);
    png = render_tool::png_bytes(image).size();
    benchmark::DoNotOptimize(png);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tall_piece().size()));
  state.counters["png_bytes"] = static_cast<double>(png);
}
BENCHMARK(BM_RenderTallPieceAsArt)->Unit(benchmark::kMillisecond);

// A BIN of the same cells, as the reader of BIN files takes it.
void BM_RenderBinAsArt(benchmark::State& state) {
  const auto& rows = tall_rows();
  std::size_t png = 0;
  for (auto _ : state) {
    const art::Piece piece = art::read_bin(rows, 80);
    std::vector<std::string> notes;
    png = render_tool::png_bytes(render_tool::draw_piece(piece, {}, notes)).size();
    benchmark::DoNotOptimize(png);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(BM_RenderBinAsArt)->Unit(benchmark::kMillisecond);

// The tool's own path: the piece drawn a band of cell rows at a time into its PNG's parts, no picture of
// the whole piece made.
void BM_RenderTallPieceInBands(benchmark::State& state) {
  const art::Piece piece = art::read_piece("tall-piece.ans", tall_piece());
  std::size_t png = 0;
  for (auto _ : state) {
    std::vector<std::string> notes;
    png = render_tool::png_bytes(render_tool::piece_bands(piece, {}, notes)).size();
    benchmark::DoNotOptimize(png);
  }
  state.counters["png_bytes"] = static_cast<double>(png);
}
BENCHMARK(BM_RenderTallPieceInBands)->Unit(benchmark::kMillisecond)->UseRealTime();

// One screen of the piece (25 rows): a PNG of one part, compressed whole by libdeflate.
void BM_RenderScreenPng(benchmark::State& state) {
  const auto& rows = tall_rows();
  const render::Image image = render_tool::draw_rows(std::span(rows).first(25 * 160), true);
  std::size_t png = 0;
  for (auto _ : state) {
    png = render_tool::png_bytes(image).size();
    benchmark::DoNotOptimize(png);
  }
  state.counters["png_bytes"] = static_cast<double>(png);
}
BENCHMARK(BM_RenderScreenPng)->Unit(benchmark::kMicrosecond);

void BM_RenderTallPieceConsole(benchmark::State& state) {
  const auto text = art::ansi_text(tall_piece());
  for (auto _ : state) benchmark::DoNotOptimize(pc::read_ansi_art(text, 80).cells.data());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RenderTallPieceConsole)->Unit(benchmark::kMillisecond);

void BM_RenderTallPieceRaster(benchmark::State& state) {
  const auto& rows = tall_rows();
  for (auto _ : state) benchmark::DoNotOptimize(render_tool::draw_rows(rows, true).pixels.data());
}
BENCHMARK(BM_RenderTallPieceRaster)->Unit(benchmark::kMillisecond);

void BM_RenderTallPiecePng(benchmark::State& state) {
  const render::Image image = render_tool::draw_rows(tall_rows(), true);
  for (auto _ : state) benchmark::DoNotOptimize(render_tool::png_bytes(image).data());
}
BENCHMARK(BM_RenderTallPiecePng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The raster in the PC's other looks, over the same cells: the font's height (16, 14, 8 rows) and the
// cell's width (9, 8). The 9x16 look is the one above.
void BM_RenderTallPieceLook(benchmark::State& state) {
  const auto& rows = tall_rows();
  render::TextLook look;
  look.font = pc::fonts::find(437, static_cast<int>(state.range(0)));
  look.cell_width = static_cast<int>(state.range(1));
  look.ice_colours = true;
  render::Image image;
  for (auto _ : state) {
    render::draw_text(rows, pc::text_columns, render::standard_text_colours(), look, image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * static_cast<std::int64_t>(rows.size() / 2)));
}
BENCHMARK(BM_RenderTallPieceLook)->ArgsProduct({{16, 14, 8}, {9, 8}})->Unit(benchmark::kMicrosecond);

// The same cells with colours of their own, from a palette of 256, as a piece of 24-bit colours is drawn.
void BM_RenderTallPieceIndexedCells(benchmark::State& state) {
  const auto& rows = tall_rows();
  std::vector<render::IndexedCell> cells(rows.size() / 2);
  std::vector<render::Rgb8> palette(256);
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                  static_cast<std::uint8_t>(i / 2)};
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = {rows[i * 2], static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13)};
  render::Image image;
  for (auto _ : state) {
    render::draw_cells(cells, pc::text_columns, palette, {}, image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * static_cast<std::int64_t>(cells.size())));
}
BENCHMARK(BM_RenderTallPieceIndexedCells)->Unit(benchmark::kMicrosecond);

// A frame of a recording's size (640x480 of a 256-colour picture, runs of a colour across cells) coded as
// a GIF's image data.
void BM_GifLzwFrame(benchmark::State& state) {
  std::vector<std::uint8_t> pixels(640 * 480);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] =
        static_cast<std::uint8_t>((i % 640 / 24 * 7 + i / 640 / 16 * 13 + (i % 640 + i / 640) % 5) % 256);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = render_tool::gif_lzw(pixels, 8).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * static_cast<std::int64_t>(pixels.size())));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GifLzwFrame)->Unit(benchmark::kMillisecond);

// The intro recorded whole with two keys, as the README's example: the runs, the screens compared, and
// the file made (arg 0: GIF, 1: WebP).
void BM_RecordIntro(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("bench_intro_" + std::to_string(::getpid()) + (state.range(0) == 0 ? ".gif" : ".webp"));
  for (auto _ : state) render_tool::record_program(intro::program, "  ", file, {});
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_RecordIntro)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
