#include "pc/fonts.h"

namespace pc::fonts {

#include "fonts/carried.inc"  // the fonts of the PC's code pages, as pc/CMakeLists.txt lists them

std::span<const Font* const> all() {
  return carried;
}

const Font* find(int code_page, int height) {
  for (const Font* font : carried) {
    if (font->code_page == code_page && font->height == height) return font;
  }
  return nullptr;
}

}  // namespace pc::fonts
