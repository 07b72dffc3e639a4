// The characters a display that draws with its own shows for a font's glyphs, told by their shapes.
#include "hosts/glyph_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/fonts.h"

namespace {

struct Case {
  const char* font_name;
  const pc::Font* font;
  int glyph;
  char32_t character;
  bool reversed;
};

TEST(GlyphNames, EachGlyphIsTheCharacterOfItsShapeAmongTheCarriedFonts) {
  const Case cases[] = {
      {"the VGA's", &pc::fonts::cp437_8x16, 0x80, U'\u00C7', false},  // its own glyphs keep 437's
      {"the VGA's", &pc::fonts::cp437_8x16, 0xDB, U'\u2588', false},
      {"the VGA's 8x8", &pc::fonts::cp437_8x8, 0x00, U' ', false},
      {"code page 866's", pc::fonts::find(866, 16), 0x80, U'\u0410', false},  // Cyrillic A, not C cedilla
      {"code page 866's", pc::fonts::find(866, 16), 0x41, U'A', false},
      {"the C64's upper case", &pc::fonts::c64_upper_8x8, 0x01, U'A', false},
      {"the C64's upper case", &pc::fonts::c64_upper_8x8, 0x41, U'\u2660', false},  // a spade
      {"the C64's upper case", &pc::fonts::c64_upper_8x8, 0x81, U'A', true},        // reversed A
      {"the C64's upper case", &pc::fonts::c64_upper_8x8, 0xA0, U'\u2588', false},  // reversed space: solid
      {"the C64's lower case", &pc::fonts::c64_lower_8x8, 0x01, U'a', false},
      {"the C64's lower case", &pc::fonts::c64_lower_8x8, 0x41, U'A', false},
      {"the C64's, 8x16", &pc::fonts::c64_upper_8x16, 0x02, U'B', false},
      {"the Atari's", &pc::fonts::atari_8x8, 0x00, U'\u2665', false},  // a heart
      {"the Atari's", &pc::fonts::atari_8x8, 0x61, U'a', false},
      {"the Atari's", &pc::fonts::atari_8x8, 0xC1, U'A', true},
      {"the Atari's", &pc::fonts::atari_8x8, 0x7B, U'\u2660', false},
  };
  hosts::GlyphNamer namer;
  for (const Case& c : cases) {
    ASSERT_NE(c.font, nullptr) << c.font_name;
    const hosts::GlyphName name = namer.names(*c.font)[static_cast<std::size_t>(c.glyph)];
    EXPECT_EQ(static_cast<std::uint32_t>(name.character), static_cast<std::uint32_t>(c.character))
        << c.font_name << " font, glyph " << std::hex << c.glyph;
    EXPECT_EQ(name.reversed, c.reversed) << c.font_name << " font, glyph " << std::hex << c.glyph;
  }
}

TEST(GlyphNames, AGlyphNoCarriedFontHasKeepsItsNumbersCharacterAndAChangedFontIsNamedAgain) {
  std::vector<std::uint8_t> rows(pc::fonts::cp437_8x16.rows, pc::fonts::cp437_8x16.rows + 256 * 16);
  rows['A' * 16 + 5] ^= 0x18;  // an A no font draws so
  pc::Font font{16, 256, rows.data(), 0};
  hosts::GlyphNamer namer;
  EXPECT_EQ(namer.names(font)['A'].character, U'A');
  // The same glyph as the C64's B, doubled to 16 rows, in the same storage: named again.
  std::copy_n(pc::fonts::c64_upper_8x16.glyph(0x02).begin(), 16, rows.begin() + 'A' * 16);
  EXPECT_EQ(namer.names(font)['A'].character, U'B');
}

}  // namespace
