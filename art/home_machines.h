// The two home computers' screens as the PC shows them: their colours as the DAC's 6-bit components and
// their fonts as the character generator takes them, 8x8, the glyphs in the order the readers of
// PETSCII and ATASCII draw them (art/readers.h).
//
//   C64    16 colours, its colour codes' numbers (0 black, 1 white, 2 red ... 15 light grey); the font
//          in its character ROM's order, screen codes 0-127 and the same glyphs reversed at 128-255,
//          one for each of its two sets (upper case and graphics; lower and upper case).
//   Atari  the text screen's two colours: the background playfield colour (colour register 2, $94 as
//          the operating system sets it, a mid blue) at entry 0, and its hue at the text's luminance
//          (colour register 1's, $CA: luminance $A) at 1-7, the border's black (register 4) at 8-15; the font
//          drawn here by hand (pc/atari_font.txt) in ATASCII's order, codes 0-127 and the same glyphs
//          inverted at 128-255.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "art/piece.h"
#include "pc/font.h"

namespace art {

enum class C64Set : std::uint8_t { upper_case, lower_case };

const Palette& c64_palette();
const pc::Font& c64_font(C64Set set);

const Palette& atari_palette();
const pc::Font& atari_font();

// The glyphs of a home computer's font that show text of the PC's (code page 437 bytes, as a viewer's
// own hints over the screen): each byte the glyph of the same character in the piece's font, a capital
// for a small letter where the font has none, the heavy lines for the box drawings, a blank where it
// has nothing alike. Nothing for a piece that is no home computer's screen.
std::optional<std::array<std::uint8_t, 256>> text_glyphs(const Piece& piece);

// Whether a piece is a home computer's screen, which the PC shows in its 40-column mode.
bool shown_in_40_columns(const Piece& piece);

}  // namespace art
