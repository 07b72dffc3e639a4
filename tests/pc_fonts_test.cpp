#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "pc/code_pages.h"
#include "pc/cp437.h"
#include "pc/font_names.h"
#include "pc/fonts.h"

namespace {

using Rows = std::vector<std::uint8_t>;

Rows rows_of(const pc::Font& font, int glyph) {
  const auto rows = font.glyph(glyph);
  return {rows.begin(), rows.end()};
}

int ink(const pc::Font& font, int glyph) {
  int n = 0;
  for (const std::uint8_t row : font.glyph(glyph)) n += std::popcount(row);
  return n;
}

std::string label(const pc::Font& font) {
  return "cp" + std::to_string(font.code_page) + " 8x" + std::to_string(font.height);
}

TEST(PcFonts, EachFontIsFoundByItsCodePageAndHeight) {
  ASSERT_EQ(pc::fonts::all().size(), 15u);
  for (const pc::Font* font : pc::fonts::all()) {
    EXPECT_TRUE(font->valid()) << label(*font);
    EXPECT_EQ(font->count, 256) << label(*font);
    EXPECT_EQ(pc::fonts::find(font->code_page, font->height), font) << label(*font);
  }
  for (const int height : {8, 14, 16}) EXPECT_NE(pc::fonts::find(437, height), nullptr) << height;
  EXPECT_EQ(pc::fonts::find(437, 19), nullptr);
  EXPECT_EQ(pc::fonts::find(852, 16), nullptr);
}

// Every code page here keeps the blocks, the shades and the horizontal line at 437's places, so each
// font shows them there whatever its height: a font read at the wrong height or out of order does not.
TEST(PcFonts, BlocksAndLinesSitAtTheirPlacesInEveryFont) {
  for (const pc::Font* font : pc::fonts::all()) {
    const int h = font->height;
    SCOPED_TRACE(label(*font));
    EXPECT_EQ(ink(*font, 0xDB), 8 * h);  // full block
    for (int r = 0; r < h; ++r) {
      // The half blocks split the cell between them.
      EXPECT_EQ(font->glyph(0xDF)[r] ^ font->glyph(0xDC)[r], 0xFF) << "row " << r;
    }
    EXPECT_EQ(font->glyph(0xDF)[0], 0xFF);  // upper half lit at the top
    EXPECT_EQ(font->glyph(0xDC)[h - 1], 0xFF);
    if (font->code_page == 437 || font->code_page == 865 || font->code_page == 866) {
      for (int r = 0; r < h; ++r) EXPECT_EQ(font->glyph(0xDD)[r], 0xF0) << "left half, row " << r;
    }
    EXPECT_LT(ink(*font, 0xB0), ink(*font, 0xB1));  // light, medium, dark shade
    EXPECT_LT(ink(*font, 0xB1), ink(*font, 0xB2));
    EXPECT_EQ(ink(*font, 0xB1), 4 * h);  // the medium shade lights half the cell
    for (const int blank : {0x00, 0x20, 0xFF}) EXPECT_EQ(ink(*font, blank), 0) << blank;
    EXPECT_EQ(font->glyph(0xC4)[0], 0);  // a horizontal line through the middle, not a letter
    EXPECT_GT(ink(*font, 0xC4), 0);
    EXPECT_NE(rows_of(*font, 'A'), rows_of(*font, 'B'));
    EXPECT_GT(ink(*font, 0x01), 0);  // the smiley of the control bytes' glyphs
  }
}

// Each byte takes the glyph of its own character, wherever the source fonts hold it: code page 437's
// 8x14 and 8x8 come mostly from 865's fonts, which put other letters at 0x9B, 0x9D and 0xAF.
TEST(PcFonts, BytesTakeTheGlyphOfTheirCharacterFromWhicheverFontHasIt) {
  using namespace pc::fonts;
  struct Case {
    const pc::Font* font;
    int byte;
    const pc::Font* same_as;
    int at;
    const char* why;
  };
  const Case cases[] = {
      {&cp437_8x14, 0x9B, &cp850_8x14, 0xBD, "the cent sign, at 0xBD in 850"},
      {&cp437_8x8, 0x9D, &cp850_8x8, 0xBE, "the yen sign, at 0xBE in 850"},
      {&cp437_8x14, 0xAF, &cp850_8x14, 0xAF, "the right guillemet, where 850 has it too"},
      {&cp437_8x14, 'A', &cp865_8x14, 'A', "the letters of the 865 font"},
      {&cp437_8x8, 0xC9, &cp865_8x8, 0xC9, "the box drawing of the 865 font"},
      {&cp857_8x16, 0x01, &cp850_8x16, 0x01, "the smiley, which the 857 font's table lacks"},
      {&cp857_8x16, 0x14, &cp857_8x16, 0xF4, "the pilcrow, 857's own at 0xF4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rows_of(*c.font, c.byte), rows_of(*c.same_as, c.at)) << label(*c.font) << " " << c.why;
  }
  EXPECT_NE(rows_of(cp437_8x14, 0x9B), rows_of(cp865_8x14, 0x9B));  // the cent sign, not 865's o-slash
}

TEST(PcCodePages, UpperHalvesDifferAndTheLowerHalfIsThePcs) {
  struct Case {
    int code_page;
    int byte;
    char32_t shows;
  };
  const Case cases[] = {
      {437, 0x9B, 0x00A2}, {850, 0x9B, 0x00F8}, {865, 0x9B, 0x00F8},
      {866, 0x80, 0x0410}, {857, 0x8D, 0x0131}, {857, 0xD5, pc::code_pages::no_character},
      {850, 0x01, 0x263A}, {866, 0x7F, 0x2302},
  };
  for (const Case& c : cases) {
    const auto* table = pc::code_pages::to_unicode(c.code_page);
    ASSERT_NE(table, nullptr) << c.code_page;
    EXPECT_EQ((*table)[static_cast<std::size_t>(c.byte)], c.shows) << c.code_page << " byte " << c.byte;
  }
  for (const int number : pc::code_pages::known()) {
    const auto& table = *pc::code_pages::to_unicode(number);
    for (std::size_t b = 0; b < 128; ++b) EXPECT_EQ(table[b], pc::cp437::to_unicode[b]) << number << " " << b;
  }
  EXPECT_EQ(pc::code_pages::to_unicode(852), nullptr);
}

TEST(PcFontNames, NamesResolveToTheFontsCarriedOrTheNearestWithALineSayingSo) {
  struct Case {
    std::string_view name;
    int height;
    int code_page;
    int cell_width;
    bool stand_in;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {"IBM VGA", 16, 437, 9, false},
      {"", 16, 437, 9, false},
      {"IBM VGA\0\0\0\0 "sv, 16, 437, 9, false},  // padded as the record pads it
      {" IBM EGA43 865 \0xx"sv, 8, 865, 8, false},
      {"ibm vga50", 8, 437, 9, false},
      {"IBM EGA", 14, 437, 8, false},
      {"IBM EGA43", 8, 437, 8, false},
      {"IBM VGA 437", 16, 437, 9, false},
      {"IBM VGA 850", 16, 850, 9, false},
      {"IBM VGA50 866", 8, 866, 9, false},
      {"IBM EGA 857", 14, 857, 8, false},
      {"IBM EGA43 865", 8, 865, 8, false},
      {"IBM VGA25G", 16, 437, 8, true},  // no 8x19: the 8x16
      {"IBM VGA25G 866", 16, 866, 8, true},
      {"IBM VGA 858", 16, 850, 9, true},  // 850 but for the euro sign
      {"IBM EGA 852", 14, 437, 8, true},
      {"IBM VGA MIK", 16, 437, 9, true},
      {"Amiga Topaz 1", 16, 437, 8, true},
      {"Amiga P0T-NOoDLE", 16, 437, 8, true},
      {"Amiga MicroKnight", 16, 437, 8, true},
      {"C64 PETSCII shifted", 8, 437, 8, true},
      {"IBM XGA", 16, 437, 9, true},
      {"Topaz", 16, 437, 9, true},
  };
  for (const Case& c : cases) {
    const pc::NamedFont named = pc::font_named(c.name);
    const std::string name(c.name.substr(0, c.name.find('\0')));
    EXPECT_EQ(named.font->height, c.height) << name;
    EXPECT_EQ(named.font->code_page, c.code_page) << name;
    EXPECT_EQ(named.cell_width, c.cell_width) << name;
    EXPECT_EQ(!named.stand_in.empty(), c.stand_in) << name << ": " << named.stand_in;
    if (c.stand_in) {
      EXPECT_NE(named.stand_in.find("\"" + name + "\""), std::string::npos) << named.stand_in;
    }
  }
}

}  // namespace
