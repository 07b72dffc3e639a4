// The VGA's text page 0 as the console driver's surface: 80 cells by the text mode's rows (25, or more
// with a smaller font) at the BIOS cursor, a line feed on the last row scrolling the page up with the new
// row blank in the current attribute. Exact colours are not
// the VGA's: only the attribute byte is kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>

#include "pc/surface.h"
#include "pc/video.h"

namespace pc {

// What the console keeps of the page from one text to the next.
struct TextPageLog {
  // Told of each row that scrolls off the top of the page, just before it goes (for pictures of a
  // whole piece taller than the screen).
  std::function<void(std::span<const std::uint8_t> row)> on_scroll;
  // One past the lowest row drawn in, erased or cleared; a row that scrolls in at the bottom starts
  // untouched.
  int rows_touched_end = 0;
};

class TextPage final : public Surface {
 public:
  TextPage(Video& video, TextPageLog& log) : video_(video), log_(log) {}

  int columns() const override { return text_columns; }
  int rows() const override { return video_.rows; }
  Position cursor() const override { return {video_.cursor.row, video_.cursor.column}; }
  void set_cursor(Position at) override;

  void draw(Position at, std::span<const std::uint8_t> glyphs, const Pen& pen) override;
  void erase_to_end_of_row(Position at, const Pen& pen) override;
  void clear(const Pen& pen) override;
  void scroll_up(const Pen& pen) override;

 private:
  void touch_row(int row) { log_.rows_touched_end = std::max(log_.rows_touched_end, row + 1); }

  Video& video_;
  TextPageLog& log_;
};

// Scrolls text page 0 up one row and blanks the last with `attribute`.
void scroll_text_page_up(Video& video, std::uint8_t attribute);
// Fills the whole text page with blanks in `attribute`.
void clear_text_page(Video& video, std::uint8_t attribute);

}  // namespace pc
