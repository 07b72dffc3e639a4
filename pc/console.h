// The ANSI console driver: takes the bytes DOS writes to the console and turns them into glyphs and
// attributes at the cursor of a surface, as a DOS ANSI driver does: on the VGA's text page for the
// programs, on a growing canvas for a reader of art files (art-file mode, which only such a reader sets).
//
//   ESC[...m   SGR, every parameter in order: 0 reset to 0x07, 1 bright, 5 blink, 7 reverse, 8 conceal,
//              30-37 / 40-47 colours in ANSI order (red=1, blue=4) mapped to the PC's (blue=1, red=4),
//              39 / 49 default foreground / background; in art-file mode also the 24-bit and 256-colour
//              forms (pc/rendition.h); others ignored
//   ESC[...t   art-file mode only: ESC[1;R;G;Bt / ESC[0;R;G;Bt, foreground / background 0xRRGGBB
//   ESC[2J     clear the surface with the current attribute, cursor home
//   ESC[K      clear from the cursor to the end of its row with the current attribute
//   ESC[r;cH   cursor position (also "f"), 1-based, missing or 0 meaning 1, clamped to the surface
//   ESC[nA/B/C/D  cursor up / down / forward / back n (default 1), stopping at the edges
//   ESC[s / u  save / restore the cursor position
// Every other sequence is read and ignored; in particular nothing here can type keys (no key
// reassignment, no status reports).
//
// Output: a glyph in the last column wraps to the next row at once; a line feed or wrap on the last row
// scrolls (what that does is the surface's). CR, LF, BS (non-destructive) and BEL act as on the console;
// HT (tab) writes spaces up to the next multiple of 8 columns, or to the wrap at the end of the row; all
// other bytes are drawn as glyphs.
#pragma once

#include <cstdint>
#include <span>

#include "pc/ansi_parser.h"
#include "pc/rendition.h"
#include "pc/surface.h"
#include "pc/text_page.h"
#include "pc/video.h"

namespace pc {

class Console {
 public:
  explicit Console(ConsoleMode mode = ConsoleMode::dos) : mode_(mode) {}

  // Writes bytes onto a surface, or onto the text page at the BIOS cursor. Returns how many times the
  // bell rang.
  int write(std::span<const std::uint8_t> bytes, Surface& surface);
  int write(std::span<const std::uint8_t> bytes, Video& video) {
    TextPage page(video);
    return write(bytes, page);
  }

  std::uint8_t attribute() const { return pen_.attribute; }
  const Pen& pen() const { return pen_; }
  void set_attribute(std::uint8_t a) { pen_ = Pen{.attribute = a}; }
  // A mode set drops any half-read sequence, so a text cut off mid-sequence cannot swallow the next one.
  // The current colours stay: a driver keeps them across mode sets.
  void reset_parser() { parser_.reset(); }
  bool in_sequence() const { return parser_.in_sequence(); }

 private:
  // What one write works on: the surface, its size, and the cursor that the text moves.
  struct Target {
    Surface& surface;
    int columns = 0;
    int rows = 0;
    Position cursor;
  };

  void put_glyph(std::uint8_t glyph, Target& t);
  void line_feed(Target& t);
  int control(std::uint8_t byte, Target& t);
  void dispatch(const CsiSequence& seq, Target& t);

  ConsoleMode mode_ = ConsoleMode::dos;
  AnsiParser parser_;
  Pen pen_;
  Position saved_;
};

}  // namespace pc
