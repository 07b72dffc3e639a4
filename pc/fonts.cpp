#include "pc/fonts.h"

namespace pc::fonts {

#include "fonts/carried.inc"  // the fonts of the PC's code pages, as pc/CMakeLists.txt lists them

std::span<const Font* const> all() {
  return carried;
}

std::span<const MachineFont> other_machines() {
  static constexpr MachineFont fonts[] = {
      {&amiga_topaz_8x16, {}},       {&amiga_topaz_8x8, {}},         {&c64_upper_8x16, "c64-upper"},
      {&c64_upper_8x8, "c64-upper"}, {&c64_lower_8x16, "c64-lower"}, {&c64_lower_8x8, "c64-lower"},
      {&atari_8x8, "atascii"},
  };
  return fonts;
}

const Font* find(int code_page, int height) {
  for (const Font* font : carried) {
    if (font->code_page == code_page && font->height == height) return font;
  }
  return nullptr;
}

}  // namespace pc::fonts
