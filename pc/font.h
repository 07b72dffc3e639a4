// A character font as the VGA's character generator takes it: each glyph `height` rows of eight pixels,
// one byte a row with bit 7 the leftmost pixel, glyph after glyph. A text mode's character cells are as
// high as its font (16 rows for 80x25 on the VGA, 14 on the EGA, 8 for 80x50 and 80x43). With 512 glyphs
// the VGA shows two character maps at once, attribute bit 3 choosing between them.
//
// A Font only points at its rows: the fonts the PC carries (pc/fonts.h) live for the whole program, and
// a font read from a file lives with whatever holds its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pc {

inline constexpr int max_font_height = 32;  // the character generator's 32 bytes a glyph

struct Font {
  int height = 16;                     // rows a glyph: 1 to 32
  int count = 256;                     // glyphs: 256, or 512 for two character maps
  const std::uint8_t* rows = nullptr;  // count * height bytes
  int code_page = 437;                 // the order of its glyphs; 0 for a font of its own (from a file)

  bool valid() const {
    return rows != nullptr && height >= 1 && height <= max_font_height && (count == 256 || count == 512);
  }
  std::size_t bytes() const { return static_cast<std::size_t>(count) * static_cast<std::size_t>(height); }
  // Glyph g's rows, top first.
  std::span<const std::uint8_t> glyph(int g) const {
    return {rows + static_cast<std::size_t>(g) * static_cast<std::size_t>(height),
            static_cast<std::size_t>(height)};
  }
};

}  // namespace pc
