// The fonts by the numbers the BBS terminals give them (their font selection, CSI Ps1 ; Ps2 SP D, loads
// font Ps2 into slot Ps1), as their public description lists them:
//
//    0 code page 437            14 ISO 8859-5 Cyrillic        28 code page 865 Norwegian
//    1 Windows 1251 (swiss)     15 ARMSCII-8                  29 Ukrainian cp866u
//    2 KOI8-R                   16 ISO 8859-15                30 ISO 8859-1 (thin)
//    3 ISO 8859-2               17 code page 850 (thin)       31 code page 1131 Belarusian
//    4 ISO 8859-4 (wide)        18 code page 850              32 Commodore 64, upper case
//    5 code page 866 (c)        19 code page 865 (thin)       33 Commodore 64, lower case
//    6 ISO 8859-9 Turkish       20 Windows 1251               34 Commodore 128, upper case
//    7 haik8 (Armenian)         21 ISO 8859-7 Greek           35 Commodore 128, lower case
//    8 ISO 8859-8 Hebrew        22 KOI8-R (c)                 36 Atari
//    9 KOI8-U                   23 ISO 8859-4 Baltic          37 P0T-NOoDLE (Amiga)
//   10 ISO 8859-15 (thin)       24 ISO 8859-1                 38 mO'sOul (Amiga)
//   11 ISO 8859-4 (9-bit)       25 code page 866              39 MicroKnight+ (Amiga)
//   12 KOI8-R (b)               26 code page 437 (thin)       40 Topaz+ (Amiga)
//   13 ISO 8859-4 (wide)        27 code page 866 (b)          41 MicroKnight (Amiga)
//                                                             42 Topaz (Amiga)
//
// (The description writes 865 as "885"; the same list, as first published, had MicroKnight at 39 and
// Topaz at 40, later given 41 and 42 when the "+" fonts came.) A number is drawn in the PC's font of its
// character set, the variants (thin, wide, b, c) in the one the PC has; an Amiga font the PC lacks in the
// Amiga's Topaz; a number whose character set no font of the PC's holds (haik8, ARMSCII-8, cp866u, 1131,
// the Commodore 128's and the Atari's) in none.
#pragma once

#include <string>
#include <string_view>

#include "pc/font.h"

namespace pc {

struct NumberedFont {
  int number = 0;
  std::string_view name;  // as the terminals' list gives it
  int code_page = 0;      // the PC's font of this code page draws it; 0 for another machine's or none
  const Font* font_8x16 = nullptr;  // another machine's font, at 8x16 and 8x8
  const Font* font_8x8 = nullptr;
  bool exact = true;  // false where a near font draws it (a variant, or another Amiga font)
};

// The row of font number `n`, or nullptr for a number the terminals give no font.
const NumberedFont* numbered_font(int n);

// The font that draws number `n` in character cells `height` rows high (8, 14, 16): the carried one of
// that height, else the nearest height; nullptr where none is carried.
const Font* font_numbered(int n, int height = 16);

// The font's name as the terminals' list gives it, "font number N" for a number it has not.
std::string numbered_font_name(int n);

}  // namespace pc
