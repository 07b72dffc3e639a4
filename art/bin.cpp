// BIN: text mode's memory as it is, glyph then attribute, with nothing to say how wide a row is but SAUCE.
#include <algorithm>

#include "art/canvas.h"
#include "art/readers.h"
#include "art/reading.h"

namespace art {

namespace {
// The width BIN pieces have where SAUCE does not say: two screens side by side, as the editors that
// made the format wide saved it.
constexpr int unsaid_width = 160;
}  // namespace

Piece read_bin(std::span<const std::uint8_t> file, int columns) {
  auto [piece, data] = begin_piece(Format::bin, file);
  pc::Canvas canvas(columns > 0 ? std::min(columns, max_columns) : width_from_sauce(piece, unsaid_width));
  draw_cell_pairs(canvas, data, 0, piece);
  return std::move(piece);
}

}  // namespace art
