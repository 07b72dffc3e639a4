// RIPscrip: a BBS's screen of vector graphics, as ANSI text with lines of commands in it, drawn on the
// EGA's 640x350 in 16 colours (art/rip_graphics.h).
//
// A line that starts with "!|" holds commands, each after a "|": an optional level digit (1-9; none
// for level 0), the command's letter, then its arguments. Numbers are "MegaNums": base 36 in the
// digits 0-9 and A-Z, two digits each (four for a line's user pattern). A text argument runs to the
// next "|" or the line's end; "\|", "\\" and "\!" stand for the characters after the backslash. A "\"
// at a line's end joins the next line to it. Every other line is text, drawn as ANSI in the text window
// (80x43 cells of the 8x8 font) over what the commands drew, as a terminal that speaks RIPscrip shows it;
// a cell the text never reached leaves the graphics under it. A new text window starts its text afresh,
// in light grey on black.
//
// The level-0 commands of v1.54, by letter:
//   w text window x0 y0 x1 y1 wrap size   v viewport x0 y0 x1 y1     * reset windows (and the screen,
//   e erase text window                   E erase viewport             the palette, the state)
//   g text cursor to x y                  H text cursor home          > erase to the text line's end
//   c drawing colour                      Q palette: 16 EGA colours    a one palette entry: colour value
//   W write mode: 0 copy, 1 XOR           m move to x y                T text at the position (moves it)
//   @ text at x y                         Y font style: font direction size reserved
//   X pixel x y                           L line x0 y0 x1 y1           R rectangle x0 y0 x1 y1
//   B bar (filled) x0 y0 x1 y1            C circle x y radius          O oval arc x y start end xr yr
//   o filled oval x y xr yr               A arc x y start end radius   V oval arc x y start end xr yr
//   I pie slice x y start end radius      i oval pie slice x y start end xr yr
//   Z bezier x1 y1 ... x4 y4 segments     P polygon n x y ...          p filled polygon n x y ...
//   l polyline n x y ...                  F flood fill x y border      = line style: style pattern(4) thick
//   S fill style: pattern colour          s fill pattern: 8 rows colour
//   # no more commands on this line
//
// What is read past, with a note: a command of level 1 or above (buttons, mouse fields, icons, the
// clipboard: nothing a picture shows), a letter none of the above, a command cut short of its
// arguments or with a digit no MegaNum has. A stroked font (font 1-10) is drawn in the 8x8 font at its
// size, with a note: the stroked fonts are no part of the PC.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "art/piece.h"
#include "art/rip_graphics.h"

namespace art {

// The EGA's palette registers after a mode set: what RIPscrip's 16 colours start as, and its reset
// makes them again.
inline constexpr std::array<std::uint8_t, 16> rip_default_palette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                     56, 57, 58, 59, 60, 61, 62, 63};

struct RipScreen {
  std::vector<std::uint8_t> pixels;  // rip_width x rip_height colours 0-15, row-major
  // Palette register values (6 bits of rgbRGB, as the EGA takes them) of the 16 colours.
  std::array<std::uint8_t, 16> palette = rip_default_palette;
  std::vector<std::string> notes;  // what was read past, as a piece's notes are
};

// The screen a RIPscrip file draws: its data before any SAUCE record and end-of-file byte.
RipScreen draw_rip(std::span<const std::uint8_t> file);

// The screen drawn as the file's data arrives, as a terminal that speaks RIPscrip draws it: a text
// line's bytes as they come, a line of commands once it has come whole (with the lines a "\" joins to
// it). Whatever the pieces the data comes in, the screen at the end is draw_rip's. The file is kept by
// reference.
class RipReader {
 public:
  explicit RipReader(std::span<const std::uint8_t> file);
  ~RipReader();
  RipReader(const RipReader&) = delete;
  RipReader& operator=(const RipReader&) = delete;

  // The bytes of the data (before its SAUCE record and end-of-file byte).
  std::size_t size() const { return script_.size(); }
  // The data up to `end` has arrived: drawn as far as it goes.
  void take(std::size_t end);
  // The screen so far, 640x350 colours 0-15, and its palette registers' values.
  const std::vector<std::uint8_t>& pixels();
  const std::array<std::uint8_t, 16>& palette() const;
  // The rest taken, and the screen it ends with.
  RipScreen finish();

 private:
  struct Reading;
  std::span<const std::uint8_t> script_;
  std::size_t taken_ = 0;
  std::unique_ptr<Reading> reading_;
};

// The file's text, without its command lines, as a piece of ANSI (the piece a viewer of text shows),
// with the notes of drawing its commands. `columns` as read_ansi takes it.
Piece read_rip(std::span<const std::uint8_t> file, int columns = 0);

// Whether a file is shaped as RIPscrip: a line of its data starts with "!|" and a level-0 command.
bool shaped_as_rip(std::span<const std::uint8_t> file);

}  // namespace art
