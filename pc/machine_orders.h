// The orders of other machines' character generators, for fonts of theirs the PC carries: for each of
// the 256 glyphs, the Unicode character it shows (0 where no character says it). The font tool orders
// the fonts by them; a display that draws text with its own characters names the glyphs by them.
//
// The Commodore 64's character ROM holds two sets of 128 screen codes, each followed by its reverse (the
// same glyphs, ink and paper exchanged): the upper case and graphics set (screen code 0x01 is A, 0x41 a
// spade) and the lower and upper case set (0x01 is a, 0x41 A). Screen codes 0x00-0x3F are letters,
// digits and punctuation; 0x40-0x7F the graphic characters, each given the character the Debian outline
// font draws it for (its lines two pixels wide: the heavy box drawings). A graphic character with no
// such character is a stand-in, which the font tool reports.
//
// The Atari's ATASCII: codes 0x00-0x1F and a few more graphic characters (box drawings two pixels wide,
// quarters, triangles, the card suits, the editor's arrows), 0x20-0x7F otherwise ASCII; each code at
// 0x80 up is the same glyph in inverse video.
#pragma once

#include <optional>
#include <string_view>

#include "pc/code_pages.h"

namespace pc::code_pages {

struct MachineOrder {
  Table characters{};                // the upper half repeats the lower, for the reverse glyphs
  bool reversed_upper_half = false;  // glyphs 0x80-0xFF are those of 0x00-0x7F with ink and paper exchanged
};

// "c64-upper", "c64-lower" or "atascii"; nothing for another name.
std::optional<MachineOrder> machine_order(std::string_view name);

}  // namespace pc::code_pages
