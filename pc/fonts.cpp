#include "pc/fonts.h"

#include <array>

namespace pc::fonts {

namespace {
constexpr std::array<const Font*, 15> carried = {
    &cp437_8x16, &cp437_8x14, &cp437_8x8,  &cp850_8x16, &cp850_8x14, &cp850_8x8,  &cp857_8x16, &cp857_8x14,
    &cp857_8x8,  &cp865_8x16, &cp865_8x14, &cp865_8x8,  &cp866_8x16, &cp866_8x14, &cp866_8x8,
};
}  // namespace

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
