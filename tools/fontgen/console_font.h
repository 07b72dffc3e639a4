// A Linux console font as Debian ships it (PSF version 1, gzip-compressed), read for the font tool.
//
// PSF 1: magic 0x36 0x04, a mode byte (0x01: 512 glyphs, 0x02: a Unicode table follows the glyphs,
// 0x04: the table has sequences), the bytes per glyph (the height: one byte a row, bit 7 leftmost).
// The table gives each glyph the code points it shows, as little-endian 16-bit values ended by 0xFFFF;
// 0xFFFE starts a sequence of combining characters, which says nothing about a single code point.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace fontgen {

struct ConsoleFont {
  int height = 0;
  int count = 0;
  std::vector<std::uint8_t> rows;  // count * height bytes, glyph after glyph
  bool has_table = false;
  std::map<char32_t, int> glyph_of;  // from the Unicode table: code point -> the first glyph showing it

  std::span<const std::uint8_t> glyph(int g) const {
    return {rows.data() + static_cast<std::size_t>(g * height), static_cast<std::size_t>(height)};
  }
};

// Throws std::runtime_error saying what is wrong with the file.
ConsoleFont read_console_font(const std::string& path);

}  // namespace fontgen
