// The VGA's 8x16 character font in code page 437 order: 16 rows a glyph, one byte a row, bit 7 the
// leftmost pixel. Generated at build time from the Debian console font; no font is kept in the tree.
#pragma once

#include <array>
#include <cstdint>

namespace render {

inline constexpr int glyph_rows = 16;
using Glyph = std::array<std::uint8_t, glyph_rows>;

extern const std::array<Glyph, 256> vga_font;

}  // namespace render
