// What the console driver draws on: a grid of cells of glyph and attribute, with a cursor. The driver
// decides what each byte and sequence means; a surface only keeps what is drawn. There are two: the
// VGA's text page, 80x25 and scrolling, for the programs (pc/text_page.h), and a canvas that grows
// downwards for reading art files (pc/canvas.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "pc/rendition.h"

namespace pc {

struct Position {
  int row = 0;
  int column = 0;
};

// Cells as the VGA's text page keeps them: a glyph byte, then its attribute.
inline void put_cells(std::uint8_t* cells, std::span<const std::uint8_t> glyphs, std::uint8_t attribute) {
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    cells[2 * k] = glyphs[k];
    cells[2 * k + 1] = attribute;
  }
}
// Blanks in `attribute`: the first written, then copied over twice the span each time.
inline void put_blanks(std::uint8_t* cells, std::size_t count, std::uint8_t attribute) {
  if (count == 0) return;
  cells[0] = ' ';
  cells[1] = attribute;
  for (std::size_t done = 1; done < count; done *= 2) {
    std::memcpy(cells + 2 * done, cells, 2 * std::min(done, count - done));
  }
}

class Surface {
 public:
  virtual ~Surface() = default;

  // The columns of a row, and the rows the cursor can stand on: a glyph in the last column wraps, a line
  // feed on the last row scrolls.
  virtual int columns() const = 0;
  virtual int rows() const = 0;

  // The cursor as it stands before the driver takes a text, and as the driver leaves it.
  virtual Position cursor() const = 0;
  virtual void set_cursor(Position at) = 0;

  // Glyphs from `at` along its row (no further than its end) in the pen's colours.
  virtual void draw(Position at, std::span<const std::uint8_t> glyphs, const Pen& pen) = 0;
  // Blanks in the pen's colours from `at` to the end of its row.
  virtual void erase_to_end_of_row(Position at, const Pen& pen) = 0;
  // Blanks in the pen's colours over everything there is.
  virtual void clear(const Pen& pen) = 0;
  // A line feed on the last row.
  virtual void scroll_up(const Pen& pen) = 0;

 protected:
  Surface() = default;
  Surface(const Surface&) = default;
  Surface& operator=(const Surface&) = default;
};

}  // namespace pc
