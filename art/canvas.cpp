#include "art/canvas.h"

#include <string>

namespace art {

void finish(pc::Canvas& canvas, Piece& piece, std::size_t stopped_at) {
  if (canvas.cut()) {
    piece.notes.push_back(byte_offset(stopped_at) + "the piece reaches past " +
                          std::to_string(canvas.row_cap()) + " rows of " + std::to_string(canvas.width()) +
                          " columns, the most drawn: the rest is left out");
  }
  piece.width = canvas.width();
  piece.height = canvas.height();
  piece.cells = canvas.take_cells();
  piece.colours = canvas.take_colours();
}

void draw_cell_pairs(pc::Canvas& canvas, std::span<const std::uint8_t> data, std::size_t from, Piece& piece) {
  std::size_t at = from;
  for (; data.size() - at >= 2 && !canvas.cut(); at += 2) canvas.put(data[at], data[at + 1]);
  if (!canvas.cut()) {
    if (at < data.size()) {
      piece.notes.push_back(byte_offset(at) + "a last byte without its attribute, left out");
    }
    const std::size_t cells = (at - from) / 2;
    const std::size_t last_row = cells % static_cast<std::size_t>(canvas.width());
    if (last_row != 0) {
      piece.notes.push_back("the last row has " + std::to_string(last_row) + " of its " +
                            std::to_string(canvas.width()) + " cells: padded with blanks");
    }
  }
  finish(canvas, piece, at);
}

}  // namespace art
