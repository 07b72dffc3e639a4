// Fonts by the names art files give them: the font field of a SAUCE record (TInfoS), such as "IBM VGA",
// "IBM EGA43 865" or "Amiga Topaz 1", resolved to a font the PC carries and the width of its cells.
//
// The IBM names are a display mode, then a code page (437 when none is given):
//   VGA     8x16 glyphs in 9-pixel cells (80x25, 720x400)
//   VGA50   8x8 in 9-pixel cells (80x50, 720x400)
//   VGA25G  8x19 in 8-pixel cells (80x25 in the 640x480 graphics mode)
//   EGA     8x14 in 8-pixel cells (80x25, 640x350)
//   EGA43   8x8 in 8-pixel cells (80x43, 640x350)
// The other machines' names are drawn in their fonts (pc/fonts.h) in 8-pixel cells: the Amiga's at 8x16
// (as art viewers show them, their 8x8 lines doubled), the Commodore 64's "C64 PETSCII unshifted" (upper
// case and graphics) and "shifted" (lower and upper case) at 8x8.
//
// A name the PC has no font for is given the nearest it has, with a line saying what it is drawn in: a
// code page not carried in 437 (KAM, MAZ, MIK, 864), a height not carried in the nearest of the same code
// page, an Amiga font not carried (the scene's redrawn Topaz and its own fonts) in Topaz, the Atari's font
// in code page 437's 8x8. A name that is no font at all is shown as "IBM VGA". A name ends at its first NUL
// (the record pads the field with them) and is matched without regard to case or the spaces around it; an
// empty name is "IBM VGA". This is the one table of the names: the readers take a piece's cell height from
// it, and the displays its font.
#pragma once

#include <string>
#include <string_view>

#include "pc/fonts.h"

namespace pc {

struct NamedFont {
  const Font* font = &fonts::cp437_8x16;
  int cell_width = 9;    // 8, or 9 with the ninth column the VGA adds
  std::string stand_in;  // empty when `font` is the one named; else why another stands in for it
  // The scan lines of a character cell the name asks for: its mode's font height for an IBM name (19 for
  // VGA25G, whatever stands in for it), 0 for another machine's font, a name of no font, or none.
  int cell_height = 0;
  std::string drawn_in;  // with a stand-in, what it is: "the Amiga's Topaz, 8x16 in 8-pixel cells"
};

NamedFont font_named(std::string_view name);

// What another machine's font is called in a note ("the Amiga's Topaz"); empty for a font of the PC's code
// pages.
std::string_view font_family(const Font& font);

}  // namespace pc
