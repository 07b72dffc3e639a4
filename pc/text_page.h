// The VGA's text page 0 as the console driver's surface: the mode's 80 or 40 cells by its rows (25, or more
// with a smaller font) at the BIOS cursor, a line feed on the last row scrolling the page up with the new
// row blank in the current attribute. Exact colours are not
// the VGA's: only the attribute byte is kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "pc/surface.h"
#include "pc/video.h"

namespace pc {

class TextPage final : public Surface {
 public:
  explicit TextPage(Video& video) : video_(video) {}

  int columns() const override { return video_.columns; }
  int rows() const override { return video_.rows; }
  Position cursor() const override { return {video_.cursor.row, video_.cursor.column}; }
  void set_cursor(Position at) override;

  void draw(Position at, std::span<const std::uint8_t> glyphs, const Pen& pen) override;
  void erase_to_end_of_row(Position at, const Pen& pen) override;
  void clear(const Pen& pen) override;
  void scroll_up(const Pen& pen) override;

 private:
  Video& video_;
};

// Scrolls text page 0 up one row and blanks the last with `attribute`.
void scroll_text_page_up(Video& video, std::uint8_t attribute);
// Fills the whole text page with blanks in `attribute`.
void clear_text_page(Video& video, std::uint8_t attribute);

}  // namespace pc
