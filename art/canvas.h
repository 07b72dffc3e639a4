// The readers' side of the one canvas (pc/canvas.h) that every format is drawn on: cells given to a piece,
// and cells drawn as text mode's memory holds them.
//
// Once a glyph would land past the cap the canvas is cut: the reader stops there, and finish() notes
// where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "art/piece.h"
#include "pc/canvas.h"

namespace art {

// Gives the canvas's cells (and colours) to `piece`, with its width and height; notes that the canvas
// was cut when the reader stopped at byte `stopped_at`.
void finish(pc::Canvas& canvas, Piece& piece, std::size_t stopped_at);

// Draws the glyph and attribute pairs of `data` from `from` on, as text mode's memory holds them, and
// finishes `piece` with them: a ragged last row padded with blanks, a last byte without its attribute
// left out, each with a note.
void draw_cell_pairs(pc::Canvas& canvas, std::span<const std::uint8_t> data, std::size_t from, Piece& piece);

}  // namespace art
