// A font's glyphs as the raster draws them: every row a mask, a byte 0xFF where the foreground shows, the
// first eight pixels as one 64-bit word (the leftmost in the lowest byte, as it lies in memory) and the
// ninth as a byte. A cell row is then drawn by selecting between its two colours eight pixels at a time,
// without looking at bits.
//
// The ninth column is the VGA's: in 9-pixel cells it repeats the eighth for the line-drawing bytes
// 0xC0-0xDF (so that horizontal lines join) and shows the background for all others. With 512 glyphs the
// rule goes by the character byte, in both character maps.
//
// Masks are made once per font and kept: a font is known by its rows' contents, not by where they are,
// so a font whose bytes change (one a program loads into the VGA) is never drawn from stale masks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pc/font.h"

namespace render {

struct GlyphMasks {
  int height = 0;
  int count = 0;
  std::vector<std::uint64_t> first_eight;  // count * height
  std::vector<std::uint8_t> ninth;         // count * height

  std::size_t at(unsigned glyph) const {
    return static_cast<std::size_t>(glyph) * static_cast<std::size_t>(height);
  }
};

// The ninth column shows the eighth's pixel for this glyph.
constexpr bool extends_ninth_column(unsigned glyph) {
  return (glyph & 0xFF) >= 0xC0 && (glyph & 0xFF) <= 0xDF;
}

// The 9 pixels of row `row` of glyph `glyph` in a 9-pixel cell, bit 8 the leftmost.
std::uint16_t cell_row_bits(const pc::Font& font, unsigned glyph, int row);

// The masks of a valid font (pc::Font::valid), made the first time it is asked for. A few fonts' masks
// are kept, the least recently drawn given up first; the pointer keeps its own alive.
std::shared_ptr<const GlyphMasks> glyph_masks(const pc::Font& font);

}  // namespace render
