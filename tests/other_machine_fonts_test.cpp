// The other machines' fonts (rasterised from Debian's outlines of them), the terminals' font numbers,
// and every font the PC carries in the VGA's character maps.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pc/character_generator.h"
#include "pc/font_names.h"
#include "pc/font_numbers.h"
#include "pc/fonts.h"

namespace {

using Rows = std::vector<std::uint8_t>;

Rows rows_of(const pc::Font& font, int glyph) {
  const auto rows = font.glyph(glyph);
  return {rows.begin(), rows.end()};
}

// Glyphs as the outlines draw them on the machines' 8x8 grids (each pixel an outlined square).
TEST(OtherMachineFonts, GlyphsAreTheGridsOfTheirOutlines) {
  using namespace pc::fonts;
  const struct {
    const pc::Font* font;
    int glyph;
    Rows rows;
    const char* what;
  } cases[] = {
      {&amiga_topaz_8x8, 'I', {0x7E, 0x18, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00}, "Topaz's I"},
      {&amiga_topaz_8x8, 'A', {0x18, 0x3C, 0x3C, 0x66, 0x7E, 0xC3, 0xC3, 0x00}, "Topaz's A"},
      {&amiga_topaz_8x8, 'M', {0x82, 0xC6, 0xEE, 0xFE, 0xD6, 0xC6, 0xC6, 0x00}, "Topaz's M"},
      {&amiga_topaz_8x8, 0xE9, {0x0C, 0x10, 0x3C, 0x66, 0x7E, 0x60, 0x3C, 0x00}, "e acute, Latin-1's 0xE9"},
      {&amiga_topaz_8x8, 0xB0, {0x3C, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00}, "the degree sign at 0xB0"},
      {&amiga_topaz_8x8, 0x01, Rows(8, 0), "no smiley: the Amiga's font has none"},
      {&c64_upper_8x8, 0x01, {0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00}, "screen code 1, A"},
      {&c64_upper_8x8, 0x41, {0x08, 0x1C, 0x3E, 0x7F, 0x7F, 0x1C, 0x3E, 0x00}, "screen code 0x41, a spade"},
      {&c64_upper_8x8, 0x5A, {0x08, 0x1C, 0x3E, 0x7F, 0x3E, 0x1C, 0x08, 0x00}, "screen code 0x5A, a diamond"},
      {&c64_upper_8x8, 0x81, {0xE7, 0xC3, 0x99, 0x81, 0x99, 0x99, 0x99, 0xFF}, "0x81, A reversed"},
      {&c64_lower_8x8, 0x01, {0x00, 0x00, 0x3C, 0x06, 0x3E, 0x66, 0x3E, 0x00}, "the lower case set's a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rows_of(*c.font, c.glyph), c.rows) << c.what;
  }
  // The lower case set's capitals are the upper case set's letters.
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(rows_of(c64_lower_8x8, 0x41 + i), rows_of(c64_upper_8x8, 1 + i)) << i;
}

// Drawn 8x16, each font shows each of its 8x8 lines twice: the outlines lie on the grid, not between.
TEST(OtherMachineFonts, The8x16FormsDrawEachLineTwice) {
  using namespace pc::fonts;
  const std::array<std::array<const pc::Font*, 2>, 3> pairs = {{
      {&amiga_topaz_8x16, &amiga_topaz_8x8},
      {&c64_upper_8x16, &c64_upper_8x8},
      {&c64_lower_8x16, &c64_lower_8x8},
  }};
  for (const auto& [tall, small] : pairs) {
    ASSERT_EQ(tall->height, 16);
    ASSERT_EQ(small->height, 8);
    for (int g = 0; g < 256; ++g) {
      for (int r = 0; r < 16; ++r) ASSERT_EQ(tall->glyph(g)[r], small->glyph(g)[r / 2]) << g << " row " << r;
    }
  }
}

TEST(FontNumbers, EachNumberIsDrawnInItsCharacterSetsFont) {
  using namespace pc::fonts;
  const struct {
    int number;
    int height;
    const pc::Font* font;
    bool exact;
  } cases[] = {
      {0, 16, &cp437_8x16, true},
      {0, 8, &cp437_8x8, true},
      {0, 14, &cp437_8x14, true},
      {0, 19, &cp437_8x16, true},  // no 8x19: the nearest
      {2, 16, find(878, 16), true},
      {3, 16, find(912, 16), true},
      {18, 14, &cp850_8x14, true},
      {17, 16, &cp850_8x16, false},  // the thin 850 drawn in the PC's
      {20, 16, find(1251, 16), true},
      {21, 8, find(813, 8), true},
      {25, 16, &cp866_8x16, true},
      {28, 16, &cp865_8x16, true},  // "885" in the terminals' list
      {32, 16, &c64_upper_8x16, true},
      {33, 8, &c64_lower_8x8, true},
      {40, 16, &amiga_topaz_8x16, false},  // Topaz+, drawn in Topaz
      {42, 16, &amiga_topaz_8x16, true},
      {42, 8, &amiga_topaz_8x8, true},
      {37, 14, &amiga_topaz_8x16, false},  // P0T-NOoDLE
      {7, 16, nullptr, false},             // haik8
      {15, 16, nullptr, false},
      {31, 16, nullptr, false},
      {36, 16, nullptr, false},  // the Atari's
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::font_numbered(c.number, c.height), c.font) << c.number << " at " << c.height;
    ASSERT_NE(pc::numbered_font(c.number), nullptr) << c.number;
    EXPECT_EQ(pc::numbered_font(c.number)->number, c.number);
    EXPECT_EQ(pc::numbered_font(c.number)->exact, c.exact) << c.number;
  }
  for (const int n : {-1, 43, 255}) {
    EXPECT_EQ(pc::numbered_font(n), nullptr) << n;
    EXPECT_EQ(pc::font_numbered(n), nullptr) << n;
  }
}

// Every font the PC carries goes into any of the eight maps whole, at its own height, and the screen
// shows it there; a cell taller than the font shows blank rows under it.
TEST(CharacterMaps, EveryCarriedFontLoadsIntoAnyMap) {
  std::vector<const pc::Font*> fonts(pc::fonts::all().begin(), pc::fonts::all().end());
  for (const pc::Font* f :
       {&pc::fonts::amiga_topaz_8x16, &pc::fonts::amiga_topaz_8x8, &pc::fonts::c64_upper_8x16,
        &pc::fonts::c64_upper_8x8, &pc::fonts::c64_lower_8x16, &pc::fonts::c64_lower_8x8})
    fonts.push_back(f);
  pc::CharacterGenerator generator;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const pc::Font& font = *fonts[i];
    const int map = static_cast<int>(i % pc::CharacterGenerator::maps);
    generator.load(map, font);
    // Map A and map B both the one loaded: specifier bits 1-0 and 4 for B, 3-2 and 5 for A.
    const auto m = static_cast<std::uint8_t>(map);
    generator.select(static_cast<std::uint8_t>((m & 3) | ((m & 4) << 2) | ((m & 3) << 2) | ((m & 4) << 3)));
    const pc::Font shown = generator.shown(font.height);
    ASSERT_EQ(shown.count, 256);
    ASSERT_TRUE(std::equal(font.rows, font.rows + font.bytes(), shown.rows)) << i << " in map " << map;
    const pc::Font taller = generator.shown(16);
    for (int g = 0; g < 256; g += 17) {
      for (int r = 0; r < 16; ++r)
        EXPECT_EQ(taller.glyph(g)[r], r < font.height ? font.glyph(g)[r] : 0)
            << i << " glyph " << g << " row " << r;
    }
  }
}

}  // namespace
