// The one canvas every text and cell format is drawn on: a surface of any width, growing downwards as
// the drawing reaches new rows, so that nothing scrolls off and the whole piece is kept. The console
// driver draws on it in art-file mode (an ANSI file); the readers of the other formats draw on it through
// the calls below the Surface's (put, control, the moves and areas), with a pen of their own.
//
// A row comes into being when something is drawn, erased or cleared in it (a cursor that only passes
// through makes nothing), blank in light grey on black as a fresh text page is, whatever the pen: there
// is no scrolling to give it the attribute of the moment, as a row scrolling onto the text page takes.
// The canvas ends at the last such row. Cursor moves are relative to the canvas's top row: ESC[1;1H is
// its top left wherever the text has got to. ED 2 clears the rows there are.
//
// The wrap is the console's in every format: a glyph in the last column moves the cursor to the start
// of the next row at once, so 80 glyphs, CR LF and one more make three rows at 80 columns. (The cell
// formats wrap the same way; a row of cells has no CR LF after it to tell the rules apart.)
//
// The canvas holds at most max_cells cells (2 bytes each, 8 more with exact colours), so at most
// max_cells / columns rows: 52428 at 80 columns, 26214 at 160, 1024 at 4096, whatever the text does. The
// row below the last is the cursor's too, so that a line feed there or a move past it is held, but what
// is drawn in it is dropped and the canvas notes the cut.
//
// The art-file mode's edits (pc/console.h) work on the rows there are: a row that nothing has reached yet
// is blank, and an edit that only moves blanks about makes no rows.
//
// Beside each cell's glyph and attribute, its exact colours (pc/rendition.h) once any cell has one: the
// store is empty until then, and from then on holds an entry for every cell, from_attribute on a side
// whose colour is the attribute's. A format whose every cell has colours of its own keeps the store from
// the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/surface.h"

namespace pc {

struct Cell {
  std::uint8_t glyph = ' ';
  std::uint8_t attribute = default_attribute;  // light grey on black, as a cleared text page holds
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A cell's own colours as 0xRRGGBB, or from_attribute where the attribute's colour stands.
struct CellColours {
  std::uint32_t foreground = from_attribute;
  std::uint32_t background = from_attribute;
  friend bool operator==(const CellColours&, const CellColours&) = default;
};

class Canvas final : public Surface {
 public:
  static constexpr int max_columns = 4096;
  static constexpr std::size_t max_cells = std::size_t{4} << 20;

  // Throws std::invalid_argument unless 1 <= columns <= max_columns. `exact_colours`: the colour store
  // is kept from the start, one entry a cell.
  explicit Canvas(int columns, bool exact_colours = false);

  int width() const { return columns_; }
  int height() const { return height_; }
  int row_cap() const { return row_cap_; }
  // Something was drawn below the last row the canvas can hold, and dropped.
  bool cut() const { return cut_; }

  // width() * height() cells, row by row.
  std::span<const Cell> cells() const { return cells_; }
  // One entry a cell, or none while no cell has an exact colour.
  std::span<const CellColours> colours() const { return colours_; }
  std::vector<Cell> take_cells() { return std::move(cells_); }
  std::vector<CellColours> take_colours() { return std::move(colours_); }

  int columns() const override { return columns_; }
  int rows() const override { return row_cap_ + 1; }
  Position cursor() const override { return cursor_; }
  void set_cursor(Position at) override { cursor_ = at; }

  void draw(Position at, std::span<const std::uint8_t> glyphs, const Pen& pen) override;
  void erase_to_end_of_row(Position at, const Pen& pen) override;
  void clear(const Pen& pen) override;
  void scroll_up(const Pen&) override {}  // only on the row below the cap, which holds nothing

  // --- for the readers of formats with codes of their own ------------------------------------------

  // What put() draws in.
  Pen pen;

  // A glyph at the cursor in the pen (or in `attribute`, with the pen's exact colours), then the
  // console's wrap. Nothing once the canvas is cut.
  void put(std::uint8_t glyph) { put(glyph, pen.attribute); }
  void put(std::uint8_t glyph, std::uint8_t attribute);
  // CR, LF (the column stays), HT (spaces to the next multiple of 8 columns), BS (back, erasing nothing)
  // and BEL (nothing to draw) as the console does them; false for any other byte.
  bool control(std::uint8_t byte);
  // Moves clamp at the left, top and right edges; down is open, as far as the row below the cap.
  void move_to(std::size_t row, std::size_t column);
  void move_by(long rows, long columns);
  // Everything drawn goes, the cursor home: the piece starts again.
  void start_over();
  // `rows` x `columns` cells of `cell` from the cursor, in the pen's exact colours, clipped at the
  // right edge, without moving the cursor.
  void fill(std::size_t rows, std::size_t columns, Cell cell);
  // The cell at the cursor goes, the rest of its row moving left, a blank in the pen coming in at the
  // right.
  void delete_at_cursor();
  // At least `rows` rows, blank where nothing is drawn (a height a header declares).
  void reserve_rows(std::size_t rows);

  // --- the art-file mode's edits (pc/console.h), each clipped to the canvas --------------------------

  // `count` cells of `at`'s row from its column become blanks in the pen.
  void erase(Position at, int count, const Pen& with);
  // ICH: `count` blanks in the pen at `at`, the rest of the row moving right and off the edge.
  void insert_cells(Position at, int count, const Pen& with);
  // DCH: `count` cells at `at` go, the rest of the row moving left, blanks in the pen coming in.
  void delete_cells(Position at, int count, const Pen& with);
  // IL: `count` blank rows in the pen at `row`, the rows to `bottom` moving down (the canvas growing as
  // far as they reach) and those past it going.
  void insert_rows(int row, int count, int bottom, const Pen& with);
  // DL, and a scrolling region's scroll: the rows from `row` on, `count` of them, go, the rows to `bottom`
  // moving up and blank rows in the pen coming in above `bottom`.
  void delete_rows(int row, int count, int bottom, const Pen& with);

 private:
  // Makes the canvas reach down to `row`; false (and cut) for the row below the cap.
  bool reach(int row);
  std::size_t at(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }
  // The cells from `from` on, `count` of them: `cell`, in the pen's exact colours.
  void fill_cells(std::size_t from, std::size_t count, Cell cell, const Pen& with);
  // Moves `count` cells from `from` to `to` (overlapping either way), their colours with them.
  void move_cells(std::size_t from, std::size_t to, std::size_t count);
  void paint(std::size_t from, std::size_t count, const Pen& with);

  int columns_ = 0;
  int row_cap_ = 0;
  int height_ = 0;
  bool cut_ = false;
  bool exact_colours_ = false;
  Position cursor_;
  std::vector<Cell> cells_;
  std::vector<CellColours> colours_;
};

}  // namespace pc
