#include "pc/font_numbers.h"

#include <array>
#include <cstdlib>

#include "pc/fonts.h"

namespace pc {

namespace {

constexpr NumberedFont code_page(int number, std::string_view name, int page, bool exact = true) {
  return {number, name, page, nullptr, nullptr, exact};
}
constexpr NumberedFont none(int number, std::string_view name) {
  return {number, name, 0, nullptr, nullptr, false};
}
constexpr NumberedFont other(int number, std::string_view name, const Font& f16, const Font& f8, bool exact) {
  return {number, name, 0, &f16, &f8, exact};
}

const std::array<NumberedFont, 43> numbered = {{
    code_page(0, "Codepage 437 English", 437),
    code_page(1, "Codepage 1251 Cyrillic, (swiss)", 1251, false),
    code_page(2, "Russian koi8-r", 878),
    code_page(3, "ISO-8859-2 Central European", 912),
    code_page(4, "ISO-8859-4 Baltic wide (VGA 9bit mapped)", 914, false),
    code_page(5, "Codepage 866 (c) Russian", 866, false),
    code_page(6, "ISO-8859-9 Turkish", 920),
    none(7, "haik8 codepage"),
    code_page(8, "ISO-8859-8 Hebrew", 916),
    code_page(9, "Ukrainian font koi8-u", 1168),
    code_page(10, "ISO-8859-15 West European, (thin)", 923, false),
    code_page(11, "ISO-8859-4 Baltic (VGA 9bit mapped)", 914, false),
    code_page(12, "Russian koi8-r (b)", 878, false),
    code_page(13, "ISO-8859-4 Baltic wide", 914, false),
    code_page(14, "ISO-8859-5 Cyrillic", 915),
    none(15, "ARMSCII-8 Character set"),
    code_page(16, "ISO-8859-15 West European", 923),
    code_page(17, "Codepage 850 Multilingual Latin I, (thin)", 850, false),
    code_page(18, "Codepage 850 Multilingual Latin I", 850),
    code_page(19, "Codepage 865 Norwegian, (thin)", 865, false),
    code_page(20, "Codepage 1251 Cyrillic", 1251),
    code_page(21, "ISO-8859-7 Greek", 813),
    code_page(22, "Russian koi8-r (c)", 878, false),
    code_page(23, "ISO-8859-4 Baltic", 914),
    code_page(24, "ISO-8859-1 West European", 819),
    code_page(25, "Codepage 866 Russian", 866),
    code_page(26, "Codepage 437 English, (thin)", 437, false),
    code_page(27, "Codepage 866 (b) Russian", 866, false),
    code_page(28, "Codepage 865 Norwegian", 865),
    none(29, "Ukrainian font cp866u"),
    code_page(30, "ISO-8859-1 West European, (thin)", 819, false),
    none(31, "Codepage 1131 Belarusian, (swiss)"),
    other(32, "Commodore 64 (UPPER)", fonts::c64_upper_8x16, fonts::c64_upper_8x8, true),
    other(33, "Commodore 64 (Lower)", fonts::c64_lower_8x16, fonts::c64_lower_8x8, true),
    none(34, "Commodore 128 (UPPER)"),
    none(35, "Commodore 128 (Lower)"),
    none(36, "Atari"),
    other(37, "P0T NOoDLE (Amiga)", fonts::amiga_topaz_8x16, fonts::amiga_topaz_8x8, false),
    other(38, "mO'sOul (Amiga)", fonts::amiga_topaz_8x16, fonts::amiga_topaz_8x8, false),
    other(39, "MicroKnight Plus (Amiga)", fonts::amiga_topaz_8x16, fonts::amiga_topaz_8x8, false),
    other(40, "Topaz Plus (Amiga)", fonts::amiga_topaz_8x16, fonts::amiga_topaz_8x8, false),
    other(41, "MicroKnight (Amiga)", fonts::amiga_topaz_8x16, fonts::amiga_topaz_8x8, false),
    other(42, "Topaz (Amiga)", fonts::amiga_topaz_8x16, fonts::amiga_topaz_8x8, true),
}};

}  // namespace

const NumberedFont* numbered_font(int n) {
  if (n < 0 || n >= static_cast<int>(numbered.size())) return nullptr;
  return &numbered[static_cast<std::size_t>(n)];
}

const Font* font_numbered(int n, int height) {
  const NumberedFont* row = numbered_font(n);
  if (row == nullptr) return nullptr;
  if (row->font_8x16 != nullptr)
    return std::abs(height - 16) <= std::abs(height - 8) ? row->font_8x16 : row->font_8x8;
  if (row->code_page == 0) return nullptr;
  const Font* best = nullptr;
  for (const Font* font : fonts::all()) {
    if (font->code_page != row->code_page) continue;
    if (best == nullptr || std::abs(font->height - height) < std::abs(best->height - height)) best = font;
  }
  return best;
}

std::string numbered_font_name(int n) {
  if (const NumberedFont* font = numbered_font(n)) return std::string(font->name);
  return "font number " + std::to_string(n);
}

}  // namespace pc
