// A piece of art (art/piece.h) drawn as the PC shows it: in its font (its own, the one SAUCE names, or
// the VGA's 8x16), in cells 8 or 9 pixels wide, with iCE colours or blink, in its palette or the PC's
// 16 colours, its 24-bit colours where it has them, and stretched to a 4:3 monitor's shape where SAUCE
// asks. What the file says can be overridden; what had to stand in (a font we lack, more colours than an
// indexed picture holds) is said in the notes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "art/piece.h"
#include "render/image.h"
#include "tools/render/picture.h"

namespace render_tool {

// The largest picture drawn, in pixels: 256 Mi. The picture is drawn a band at a time, so what memory
// it takes is the PNG's rows held while they are compressed, half a byte a pixel in the 16 text colours
// and one in 256: 128 or 256 MiB at the most. Real pieces are far below it (an XBin of 420 columns and
// 1264 rows is 68 Mi pixels); a taller piece is drawn as far as its rows fit, with a note: 23301 rows of
// 80 columns in 9x16 cells, 455 at the 4096 columns a piece may have.
inline constexpr std::size_t largest_picture = std::size_t{1} << 28;

struct PieceLook {
  std::string font;                   // a SAUCE font name ("IBM VGA50 866") in place of the piece's
  std::optional<int> letter_spacing;  // 8 or 9
  std::optional<bool> ice_colours;    // true: --ice; false: --blink
  std::optional<bool> aspect;         // stretch to 4:3 (true), or not, whatever SAUCE says
  bool blink_on = true;               // the blink's phase: blinking cells show their foreground
  int least_rows = 0;                 // rows of blanks added below a shorter piece (a screen's 25)
  // An ANSI text drawn by the rules of the scene's editors and terminals, or (--dos) as the DOS driver
  // drew it.
  art::AnsiRules rules = art::AnsiRules::scene;
};

// What a piece is drawn with, as the look and the piece decide it.
struct PieceStyle {
  std::string font;  // the font's name, as --info tells it
  int font_height = 16;
  int cell_width = 9;
  bool ice_colours = false;
  bool stretched = false;
  std::vector<std::string> notes;  // what stood in for what the piece asked
};

PieceStyle style_of(const art::Piece& piece, const PieceLook& look);

// The piece's picture a band of rows at a time (picture.h), drawn from a copy of what it needs of the
// piece; and the same picture drawn whole.
Bands piece_bands(const art::Piece& piece, const PieceLook& look, std::vector<std::string>& notes);
render::Image draw_piece(const art::Piece& piece, const PieceLook& look, std::vector<std::string>& notes);

}  // namespace render_tool
