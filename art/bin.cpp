// BIN: text mode's memory as it is, glyph then attribute, with nothing to say how wide a row is but SAUCE.
#include <algorithm>

#include "art/canvas.h"
#include "art/readers.h"
#include "art/reading.h"

namespace art {

namespace {
// The width BIN pieces have where SAUCE does not say: two screens side by side, as the editors that
// made the format wide saved it; but a file of whole rows of 80 that are not whole rows of 160 is a
// screen's width, saved from text mode's memory as it is (at 160 it would be two halves side by side,
// its last row half full).
constexpr int unsaid_width = 160;
constexpr int screen_width = 80;

int unsaid_width_of(Bytes data) {
  const std::size_t screen_row = 2 * screen_width;
  const bool screen_rows = !data.empty() && data.size() % screen_row == 0;
  return screen_rows && data.size() % (2 * screen_row) != 0 ? screen_width : unsaid_width;
}
}  // namespace

Piece read_bin(std::span<const std::uint8_t> file, int columns) {
  auto [piece, data] = begin_piece(Format::bin, file);
  pc::Canvas canvas(columns > 0 ? std::min(columns, max_columns)
                                : width_from_sauce(piece, unsaid_width_of(data)));
  draw_cell_pairs(canvas, data, 0, piece);
  return std::move(piece);
}

}  // namespace art
