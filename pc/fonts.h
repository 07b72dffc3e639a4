// The fonts the PC carries, compiled in at build time from Debian's fonts (tools/fontgen; none is kept in
// the tree): the VGA's ROM fonts, code page 437 at 8x16, 8x14 and 8x8, and at the same heights the fonts
// of DOS's other code pages (850 Western Europe, 852 Central Europe, 857 Turkish, 866 Cyrillic, ...) and
// of the character sets the BBS terminals offered (ISO 8859, KOI8, Windows 1251; pc/code_pages.h), each
// of 256 glyphs in its code page's order. The list is pc/CMakeLists.txt's.
//
// Beside them, other machines' fonts that art was drawn in: the Amiga's Topaz and the Commodore 64's two
// character sets, rasterised from Debian's outlines of them, and the Atari's, drawn here by hand
// (pc/atari_font.txt; Debian carries none). They are not among the PC's code pages
// (all() and find() leave them out): a font name or number asks for them by name.
#pragma once

#include <span>
#include <string_view>

#include "pc/font.h"

namespace pc::fonts {

extern const Font cp437_8x16;  // 80x25 text on the VGA (9x16 cells, 720x400)
extern const Font cp437_8x14;  // 80x25 text on the EGA (8x14 cells, 640x350)
extern const Font cp437_8x8;   // 80x50 on the VGA, 80x43 on the EGA
extern const Font cp850_8x16;
extern const Font cp850_8x14;
extern const Font cp850_8x8;
extern const Font cp857_8x16;
extern const Font cp857_8x14;
extern const Font cp857_8x8;
extern const Font cp865_8x16;
extern const Font cp865_8x14;
extern const Font cp865_8x8;
extern const Font cp866_8x16;
extern const Font cp866_8x14;
extern const Font cp866_8x8;
// ... and the other code pages' (all(), find()).

// The Amiga's Topaz in Latin-1's order (code_page 819): its own 8x8 glyphs, and the same drawn 8x16 with
// each line twice, as Amiga art is shown on the PC.
extern const Font amiga_topaz_8x16;
extern const Font amiga_topaz_8x8;
// The Commodore 64's character ROM (code_page 0): the upper case and graphics set, and the lower and upper
// case set, each 128 screen codes and their reverse; at 8x8, and 8x16 with each line twice.
extern const Font c64_upper_8x16;
extern const Font c64_upper_8x8;
extern const Font c64_lower_8x16;
extern const Font c64_lower_8x8;
// The Atari's, in ATASCII's order (code_page 0): 128 codes and their inverse, 8x8.
extern const Font atari_8x8;

// The other machines' fonts with the order of their glyphs: the name of a machine's order
// (pc/machine_orders.h), or empty where the font's code page gives it.
struct MachineFont {
  const Font* font;
  std::string_view order;
};
std::span<const MachineFont> other_machines();

// Every font of the PC's code pages, code page 437's first.
std::span<const Font* const> all();

// The font of `code_page` whose glyphs are `height` rows high, or nullptr when none is carried.
const Font* find(int code_page, int height);

}  // namespace pc::fonts
