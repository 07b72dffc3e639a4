// The fonts the PC carries, compiled in at build time from Debian's console fonts (tools/fontgen; none is
// kept in the tree): the VGA's ROM fonts, code page 437 at 8x16, 8x14 and 8x8, and the fonts of DOS's
// code pages 850 (Western Europe), 857 (Turkish), 865 (Nordic) and 866 (Cyrillic) at the same heights.
// Each holds 256 glyphs in its code page's order.
#pragma once

#include <span>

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

// Every font above, code page 437's first.
std::span<const Font* const> all();

// The font of `code_page` whose glyphs are `height` rows high, or nullptr when none is carried.
const Font* find(int code_page, int height);

}  // namespace pc::fonts
