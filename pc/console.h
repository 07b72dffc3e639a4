// The ANSI console driver: takes the bytes DOS writes to the console and turns them into glyphs and
// attributes at the BIOS cursor in text page 0, as a DOS ANSI driver does.
//
//   ESC[...m   SGR, every parameter in order: 0 reset to 0x07, 1 bright, 5 blink, 7 reverse, 8 conceal,
//              30-37 / 40-47 colours in ANSI order (red=1, blue=4) mapped to the PC's (blue=1, red=4),
//              39 / 49 default foreground / background; others ignored
//   ESC[2J     clear the page with the current attribute, cursor home
//   ESC[K      clear from the cursor to the end of its row with the current attribute
//   ESC[r;cH   cursor position (also "f"), 1-based, missing or 0 meaning 1, clamped to the page
//   ESC[nA/B/C/D  cursor up / down / forward / back n (default 1), stopping at the edges
//   ESC[s / u  save / restore the cursor position
// Every other sequence is read and ignored; in particular nothing here can type keys (no key
// reassignment, no status reports).
//
// Output: a glyph in column 80 wraps to the next row at once; a line feed or wrap on row 25 scrolls the
// page up, the new row blank in the current attribute. CR, LF, BS (non-destructive) and BEL act as on the
// console; HT (tab) writes spaces up to the next multiple of 8 columns; all other bytes are drawn as glyphs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "pc/ansi_parser.h"
#include "pc/video.h"

namespace pc {

inline constexpr std::uint8_t default_attribute = 0x07;

class Console {
 public:
  // Told of each row that scrolls off the top of the page, just before it goes (for pictures of a
  // whole piece taller than the screen).
  using ScrollObserver = std::function<void(std::span<const std::uint8_t> row)>;
  void on_scroll(ScrollObserver observer) { on_scroll_ = std::move(observer); }

  // Writes bytes onto the page. Returns how many times the bell rang.
  int write(std::span<const std::uint8_t> bytes, Video& video);

  // The page rows that the text has drawn in, erased or cleared, bit r for row r; a row that scrolls in
  // at the bottom starts untouched. Lets a picture of a whole piece end where the art does.
  std::uint32_t rows_touched() const { return rows_touched_; }

  std::uint8_t attribute() const { return attribute_; }
  void set_attribute(std::uint8_t a) { attribute_ = a; }
  // A mode set drops any half-read sequence, so a text cut off mid-sequence cannot swallow the next one.
  // The current colours stay: a driver keeps them across mode sets.
  void reset_parser() { parser_.reset(); }

 private:
  void put_glyph(std::uint8_t glyph, Video& video);
  void line_feed(Video& video);
  int control(std::uint8_t byte, Video& video);
  void dispatch(const CsiSequence& seq, Video& video);
  void select_graphic_rendition(const CsiSequence& seq);
  void touch_row(int row) { rows_touched_ |= std::uint32_t{1} << row; }

  static constexpr std::uint32_t all_rows = (std::uint32_t{1} << text_rows) - 1;

  AnsiParser parser_;
  ScrollObserver on_scroll_;
  std::uint8_t attribute_ = default_attribute;
  std::uint8_t saved_row_ = 0;
  std::uint8_t saved_column_ = 0;
  std::uint32_t rows_touched_ = 0;
};

// Scrolls text page 0 up one row and blanks the last with `attribute`.
void scroll_text_page_up(Video& video, std::uint8_t attribute);
// Fills the whole text page with blanks in `attribute`.
void clear_text_page(Video& video, std::uint8_t attribute);

}  // namespace pc
