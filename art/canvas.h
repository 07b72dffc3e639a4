// The surface every reader draws a piece on: a fixed width, rows added as drawing reaches them, up to
// the caps of art/piece.h. A cursor with the attribute (and 24-bit colours) that the next glyph takes,
// moved as a console moves it; the wrap after the last column is held until the next glyph, so that a
// full row followed by CR LF makes one row, not a blank one after it.
//
// Once a glyph would land past max_cells the canvas is full: it takes nothing more, and the reader
// stops there; finish() then notes where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "art/piece.h"

namespace art {

class Canvas {
 public:
  // `true_colour`: every cell gets 24-bit colours, those set in `colours` when it was drawn.
  Canvas(int width, bool true_colour);

  std::uint8_t attribute = 0x07;
  CellColours colours{0xAAAAAA, 0x000000};  // the attribute 0x07's colours, as the VGA shows them

  void put(std::uint8_t glyph) { put(glyph, attribute); }
  void put(std::uint8_t glyph, std::uint8_t cell_attribute);
  // CR, LF (the column stays), HT (spaces to the next multiple of 8 columns), BS (back, erasing nothing)
  // and BEL (nothing to draw) as the console does them; false for any other byte.
  bool control(std::uint8_t byte);

  // Moves clamp at the left, top and right edges; down is open, as far as the cap.
  void move_to(std::size_t row, std::size_t column);
  void move_by(long rows, long columns);
  std::size_t row() const { return row_; }
  std::size_t column() const { return column_; }

  // Everything drawn goes, the cursor home.
  void clear();
  // `rows` x `columns` cells from the cursor, clipped at the right edge, without moving the cursor.
  void fill(std::size_t rows, std::size_t columns, Cell cell);
  // The cell at the cursor goes, the rest of its row moving left, a blank in the current attribute
  // coming in at the right.
  void delete_at_cursor();
  // At least `rows` rows, blank where nothing is drawn (a height a header declares).
  void reserve_rows(std::size_t rows);

  std::size_t rows() const { return rows_; }
  bool full() const { return full_; }
  int width() const { return width_; }

  // Gives the cells (and colours) to `piece`, with its width and height; notes that the canvas was full
  // when the reader stopped at byte `stopped_at`.
  void finish(Piece& piece, std::size_t stopped_at);

 private:
  bool reach_row(std::size_t row);
  std::size_t at(std::size_t row, std::size_t column) const {
    return row * static_cast<std::size_t>(width_) + column;
  }

  int width_;
  bool true_colour_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  std::size_t rows_ = 0;
  std::size_t most_rows_;
  bool full_ = false;
  std::vector<Cell> cells_;
  std::vector<CellColours> cell_colours_;
};

// Draws the glyph and attribute pairs of `data` from `from` on, as text mode's memory holds them, and
// finishes `piece` with them: a ragged last row padded with blanks, a last byte without its attribute
// left out, each with a note.
void draw_cell_pairs(Canvas& canvas, std::span<const std::uint8_t> data, std::size_t from, Piece& piece);

}  // namespace art
