// The fonts the BBS terminals number (CSI Ps1 ; Ps2 SP D selects font number Ps2 for a slot), as far as
// the PC carries them: the one place where a number meets a font of pc/fonts.h. Numbers 0 to 42 are the
// terminals' own fonts (code pages, then the Commodore and Amiga fonts from 32); from 43 on, soft fonts
// a text loads itself (pc/art_terminal.h).
#pragma once

#include <string>

#include "pc/font.h"

namespace pc {

// Font number `number` at `height` rows, or nullptr where the PC does not carry it.
const Font* numbered_font(int number, int height);

// What a person calls font `number`: the SAUCE font name where it has one ("IBM VGA", "Amiga Topaz 2+"),
// else "font number N".
std::string numbered_font_name(int number);

}  // namespace pc
