// XBin: a header with the piece's size, then its palette, font and cells, each there if the flags say so.
#include <algorithm>
#include <string_view>

#include "art/canvas.h"
#include "art/formats.h"
#include "art/readers.h"
#include "art/reading.h"

namespace art {

namespace {

constexpr std::size_t at_width = 5;
constexpr std::size_t at_height = 7;
constexpr std::size_t at_font_height = 9;
constexpr std::size_t at_flags = 10;
constexpr std::size_t header_bytes = 11;
constexpr std::size_t palette_bytes = 16 * 3;

constexpr std::uint8_t has_palette = 0x01;
constexpr std::uint8_t has_font = 0x02;
constexpr std::uint8_t compressed = 0x04;
constexpr std::uint8_t non_blink = 0x08;
constexpr std::uint8_t glyphs_512 = 0x10;
constexpr std::uint8_t known_flags = 0x1F;

struct Drawn {
  std::size_t stopped_at = 0;  // the byte after the last one read
  std::size_t cells = 0;
};

// The runs of compressed cells from `from`, `cells` of them at most.
Drawn draw_runs(Bytes data, std::size_t from, std::size_t cells, pc::Canvas& canvas, Piece& piece) {
  Drawn d{from, 0};
  while (d.cells < cells && d.stopped_at < data.size()) {
    const std::size_t run_at = d.stopped_at;
    const std::size_t p = run_at + 1;
    const unsigned kind = data[run_at] >> 6;
    const std::size_t length = (data[run_at] & 0x3F) + 1u;
    // Bytes the whole run shares (its glyph, its attribute), then bytes each of its cells has of its own.
    const std::size_t shared = kind == 3 ? 2 : kind == 0 ? 0 : 1;
    const std::size_t own = kind == 3 ? 0 : kind == 0 ? 2 : 1;
    std::size_t n = length;
    const bool cut = data.size() - p < shared + own * length;
    if (cut) {
      n = data.size() - p < shared || own == 0 ? 0 : (data.size() - p - shared) / own;
      piece.notes.push_back(byte_offset(run_at) + "the file ends inside a run of " + std::to_string(length));
    }
    if (n > cells - d.cells) {
      piece.notes.push_back(byte_offset(run_at) + "a run of " + std::to_string(length) +
                            " goes past the end of the image: cut off there");
      n = cells - d.cells;
    }
    for (std::size_t k = 0; k < n; ++k) {
      switch (kind) {
        case 0:
          canvas.put(data[p + 2 * k], data[p + 2 * k + 1]);
          break;
        case 1:
          canvas.put(data[p], data[p + 1 + k]);
          break;
        case 2:
          canvas.put(data[p + 1 + k], data[p]);
          break;
        default:
          canvas.put(data[p], data[p + 1]);
          break;
      }
    }
    d.cells += n;
    d.stopped_at = cut ? data.size() : p + shared + own * length;
  }
  return d;
}

Drawn draw_pairs(Bytes data, std::size_t from, std::size_t cells, pc::Canvas& canvas) {
  Drawn d{from, 0};
  for (; d.cells < cells && data.size() - d.stopped_at >= 2; ++d.cells, d.stopped_at += 2) {
    canvas.put(data[d.stopped_at], data[d.stopped_at + 1]);
  }
  return d;
}

}  // namespace

Piece read_xbin(std::span<const std::uint8_t> file) {
  auto [piece, data] = begin_piece(Format::xbin, file, row_of(Format::xbin).mark);
  need(data, 0, header_bytes, "its XBin header");
  const int width = le16(data, at_width);
  const int height = le16(data, at_height);
  const int font_height = data[at_font_height];
  const std::uint8_t flags = data[at_flags];
  if (width == 0 || height == 0) {
    throw Error(width == 0 ? at_width : at_height,
                "an XBin of " + std::to_string(width) + "x" + std::to_string(height) +
                    " cells: no image to draw (a file of a font or palette alone)");
  }
  if (width > max_columns) {
    throw Error(at_width, "a width of " + std::to_string(width) + " columns, more than the " +
                              std::to_string(max_columns) + " drawn");
  }
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (cells > max_cells) {
    throw Error(at_height, std::to_string(width) + "x" + std::to_string(height) + " cells, more than the " +
                               std::to_string(max_cells) + " drawn");
  }
  if ((flags & has_font) && (font_height == 0 || font_height > Font::max_height)) {
    throw Error(at_font_height, "a font height of " + std::to_string(font_height) + ": fonts have 1 to " +
                                    std::to_string(Font::max_height) + " scan lines");
  }
  if (flags & ~known_flags)
    piece.notes.push_back(byte_offset(at_flags) + "flags of no meaning (bits 5-7) ignored");
  if ((flags & glyphs_512) && !(flags & has_font)) {
    piece.notes.push_back(byte_offset(at_flags) + "512 glyphs but no font: the PC's 256 taken");
  }
  if (!(flags & has_font)) {
    if (font_height >= 1 && font_height <= Font::max_height) {
      piece.cell_height = font_height;
    } else {
      piece.notes.push_back(byte_offset(at_font_height) + "a font height of " + std::to_string(font_height) +
                            " (and no font): 16 taken");
      piece.cell_height = 16;
    }
  }
  piece.ice_colours = (flags & non_blink) != 0;

  std::size_t p = header_bytes;
  if (flags & has_palette) {
    need(data, p, palette_bytes, "its palette");
    read_palette(data, p, first_16, piece);
    p += palette_bytes;
  }
  if (flags & has_font) {
    const int count = flags & glyphs_512 ? 512 : 256;
    const std::size_t bytes = static_cast<std::size_t>(font_height * count);
    need(data, p, bytes, "its font");
    read_font(data, p, font_height, count, piece);
    p += bytes;
  }

  pc::Canvas canvas(width);
  canvas.reserve_rows(static_cast<std::size_t>(height));
  const Drawn d =
      flags & compressed ? draw_runs(data, p, cells, canvas, piece) : draw_pairs(data, p, cells, canvas);
  if (d.cells < cells) {
    piece.notes.push_back(byte_offset(d.stopped_at) + "the file ends after " + std::to_string(d.cells) +
                          " of the " + std::to_string(cells) + " cells: the rest blank");
  } else if (d.stopped_at < data.size()) {
    piece.notes.push_back(byte_offset(d.stopped_at) + std::to_string(data.size() - d.stopped_at) +
                          " bytes after the image left out");
  }
  finish(canvas, piece, d.stopped_at);
  return std::move(piece);
}

}  // namespace art
