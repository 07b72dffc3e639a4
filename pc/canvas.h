// A canvas for reading art files: the console driver's surface of any width, growing downwards as the
// text draws, so that nothing scrolls off and the whole piece is kept.
//
// A row comes into being when something is drawn, erased or cleared in it (a cursor that only passes
// through makes nothing), blank in light grey on black as a fresh text page is, whatever the pen: there
// is no scrolling to give it the attribute of the moment, as a row scrolling onto the text page takes.
// The canvas ends at the last such row. Cursor moves are relative to the canvas's top row: ESC[1;1H is
// its top left wherever the text has got to. ED 2 clears the rows there are.
//
// The canvas holds at most max_cells cells (2 bytes each, 8 more with exact colours), so at most
// max_cells / columns rows: 26214 at 80 columns, 13107 at 160, 512 at 4096, whatever the text does. The
// row below the last is the cursor's too, so that a line feed there or a move past it is held, but what
// is drawn in it is dropped and the canvas notes the cut.
//
// Beside each cell's glyph and attribute, its exact colours (pc/rendition.h) once any cell has one: the
// store is empty until then, and from then on holds an entry for every cell, from_attribute on a side
// whose colour is the attribute's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/surface.h"

namespace pc {

struct ExactColours {
  std::uint32_t foreground = from_attribute;  // 0xRRGGBB, or from_attribute
  std::uint32_t background = from_attribute;
  friend bool operator==(const ExactColours&, const ExactColours&) = default;
};

class Canvas final : public Surface {
 public:
  static constexpr int max_columns = 4096;
  static constexpr std::size_t max_cells = std::size_t{1} << 21;

  // Throws std::invalid_argument unless 1 <= columns <= max_columns.
  explicit Canvas(int columns);

  int width() const { return columns_; }
  int height() const { return height_; }
  int row_cap() const { return row_cap_; }
  // Something was drawn below the last row the canvas can hold, and dropped.
  bool cut() const { return cut_; }

  // Glyph and attribute of each cell, row by row: width() * height() pairs.
  std::span<const std::uint8_t> cells() const { return cells_; }
  // One entry a cell, or none while no cell has an exact colour.
  std::span<const ExactColours> colours() const { return colours_; }
  std::vector<std::uint8_t> take_cells() { return std::move(cells_); }
  std::vector<ExactColours> take_colours() { return std::move(colours_); }

  int columns() const override { return columns_; }
  int rows() const override { return row_cap_ + 1; }
  Position cursor() const override { return cursor_; }
  void set_cursor(Position at) override { cursor_ = at; }

  void draw(Position at, std::span<const std::uint8_t> glyphs, const Pen& pen) override;
  void erase_to_end_of_row(Position at, const Pen& pen) override;
  void clear(const Pen& pen) override;
  void scroll_up(const Pen&) override {}  // only on the row below the cap, which holds nothing

 private:
  // Makes the canvas reach down to `row`; false for the row below the cap.
  bool reach(int row);
  // The cells from `at` on, `count` of them: blanks in the pen's colours.
  void fill(std::size_t at, std::size_t count, const Pen& pen);
  void paint(std::size_t at, std::size_t count, const Pen& pen);

  int columns_ = 0;
  int row_cap_ = 0;
  int height_ = 0;
  bool cut_ = false;
  Position cursor_;
  std::vector<std::uint8_t> cells_;
  std::vector<ExactColours> colours_;
};

}  // namespace pc
