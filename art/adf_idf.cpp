// ADF and IDF: two editors' files of cells that carry the VGA's 8x16 font and a palette with them, ADF
// before its cells and IDF after them.
#include <algorithm>

#include "art/canvas.h"
#include "art/readers.h"
#include "art/reading.h"
#include "pc/video.h"

namespace art {

namespace {

constexpr int vga_font_height = 16;
constexpr std::size_t vga_font_bytes = 256 * vga_font_height;
constexpr std::size_t palette_bytes = 16 * 3;
constexpr int text_width = 80;

constexpr std::size_t adf_palette_bytes = 64 * 3;
constexpr std::size_t adf_palette_at = 1;
constexpr std::size_t adf_font_at = adf_palette_at + adf_palette_bytes;
constexpr std::size_t adf_cells_at = adf_font_at + vga_font_bytes;

constexpr std::string_view idf_mark =
    "\x04"
    "1.";
constexpr std::string_view idf_version =
    "\x04"
    "1.4";
constexpr std::size_t idf_x1 = 4;
constexpr std::size_t idf_y1 = 6;
constexpr std::size_t idf_x2 = 8;
constexpr std::size_t idf_y2 = 10;
constexpr std::size_t idf_cells_at = 12;
constexpr std::size_t idf_trailer_bytes = vga_font_bytes + palette_bytes;
constexpr std::uint8_t idf_run_glyph = 0x01;
constexpr std::uint8_t idf_run_attribute = 0x00;

}  // namespace

// ADF has no mark: a version byte of 1, 192 palette bytes of 6 bits, the font, then whole rows of 80 cells.
bool shaped_as_adf(std::span<const std::uint8_t> file) {
  const Bytes data = file.first(read_sauce(file).data_end);
  constexpr std::size_t row_bytes = 2 * text_width;
  return data.size() >= adf_cells_at && data[0] == 1 && (data.size() - adf_cells_at) % row_bytes == 0 &&
         std::all_of(data.begin() + adf_palette_at, data.begin() + adf_font_at,
                     [](std::uint8_t c) { return c < 64; });
}

Piece read_adf(std::span<const std::uint8_t> file) {
  auto [piece, data] = begin_piece(Format::adf, file);
  need(data, 0, 1, "its version byte");
  if (data[0] != 1) {
    piece.notes.push_back(byte_offset(0) + "ADF version " + std::to_string(data[0]) + " read as version 1");
  }
  need(data, adf_palette_at, adf_palette_bytes, "its palette");
  need(data, adf_font_at, vga_font_bytes, "its font");
  // The 64 colours are the EGA's; text attributes reach 16 of them through the palette registers.
  read_palette(data, adf_palette_at, pc::standard_palette_registers, piece);
  read_font(data, adf_font_at, vga_font_height, 256, piece);
  piece.ice_colours = true;
  pc::Canvas canvas(text_width);
  draw_cell_pairs(canvas, data, adf_cells_at, piece);
  return std::move(piece);
}

namespace {
// The rows down to the last that shows anything: a cell other than a blank (space, NUL or 255) on black.
int shown_rows(const Piece& piece) {
  for (int row = piece.height; row > 0; --row) {
    for (int column = 0; column < piece.width; ++column) {
      const Cell& c = piece.at(row - 1, column);
      const bool blank = (c.glyph == ' ' || c.glyph == 0 || c.glyph == 0xFF) && (c.attribute & 0xF0) == 0;
      if (!blank) return row;
    }
  }
  return 0;
}
}  // namespace

Piece read_idf(std::span<const std::uint8_t> file) {
  auto [piece, data] = begin_piece(Format::idf, file, idf_mark);
  need(data, 0, idf_cells_at, "its IDF header");
  if (!starts_with(data, idf_version)) piece.notes.push_back(byte_offset(1) + "IDF version read as 1.4");
  const int x1 = le16(data, idf_x1);
  const int x2 = le16(data, idf_x2);
  if (x2 < x1) {
    throw Error(idf_x2,
                "the right column " + std::to_string(x2) + " is left of the left one, " + std::to_string(x1));
  }
  const int width = x2 - x1 + 1;
  if (width > max_columns) {
    throw Error(idf_x2, "a width of " + std::to_string(width) + " columns, more than the " +
                            std::to_string(max_columns) + " drawn");
  }
  if (data.size() < idf_cells_at + idf_trailer_bytes) {
    throw Error(data.size(), "the file ends before the font and palette that close an IDF (" +
                                 std::to_string(idf_trailer_bytes) + " bytes after the cells)");
  }
  const std::size_t cells_end = data.size() - idf_trailer_bytes;
  read_font(data, cells_end, vga_font_height, 256, piece);
  read_palette(data, cells_end + vga_font_bytes, first_16, piece);
  piece.ice_colours = true;

  pc::Canvas canvas(width);
  std::size_t p = idf_cells_at;
  while (cells_end - p >= 2 && !canvas.cut()) {
    if (data[p] != idf_run_glyph || data[p + 1] != idf_run_attribute) {
      canvas.put(data[p], data[p + 1]);
      p += 2;
      continue;
    }
    if (cells_end - p < 6) {
      piece.notes.push_back(byte_offset(p) + "the cells end inside a run");
      p = cells_end;
      break;
    }
    const std::size_t count = le16(data, p + 2);
    for (std::size_t k = 0; k < count && !canvas.cut(); ++k) canvas.put(data[p + 4], data[p + 5]);
    p += 6;
  }
  if (p + 1 == cells_end) {
    piece.notes.push_back(byte_offset(p) + "a last byte without its attribute, left out");
  }
  const int rows = le16(data, idf_y2) - le16(data, idf_y1) + 1;
  finish(canvas, piece, p);
  const int filled = piece.height;
  const int kept = std::min(filled, std::max(rows, shown_rows(piece)));
  if (kept < filled) {
    piece.height = kept;
    piece.cells.resize(static_cast<std::size_t>(kept) * static_cast<std::size_t>(piece.width));
    if (!piece.colours.empty()) piece.colours.resize(piece.cells.size());
    piece.notes.push_back("the header gives " + std::to_string(rows) + " rows; the cells fill " +
                          std::to_string(filled) + ", the last " + std::to_string(filled - kept) +
                          " blank: left out");
  } else if (rows > 0 && rows != filled && !canvas.cut()) {
    piece.notes.push_back("the header gives " + std::to_string(rows) + " rows; the cells fill " +
                          std::to_string(filled));
  }
  return std::move(piece);
}

}  // namespace art
