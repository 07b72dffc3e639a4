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
  // Every code page with a table is carried at the three heights.
  ASSERT_EQ(pc::fonts::all().size(), 3 * pc::code_pages::known().size());
  for (const pc::Font* font : pc::fonts::all()) {
    EXPECT_TRUE(font->valid()) << label(*font);
    EXPECT_EQ(font->count, 256) << label(*font);
    EXPECT_EQ(pc::fonts::find(font->code_page, font->height), font) << label(*font);
  }
  for (const int height : {8, 14, 16}) EXPECT_NE(pc::fonts::find(437, height), nullptr) << height;
  EXPECT_EQ(pc::fonts::find(437, 19), nullptr);
  EXPECT_EQ(pc::fonts::find(864, 16), nullptr);
  EXPECT_NE(pc::fonts::find(819, 16), &pc::fonts::amiga_topaz_8x16);  // ISO 8859-1, not the Amiga's font
}

// Every DOS code page here keeps the blocks, the shades and the horizontal line at 437's places, so each
// font shows them there whatever its height: a font read at the wrong height or out of order does not.
// (The ISO 8859, KOI8 and Windows sets put letters there.)
TEST(PcFonts, BlocksAndLinesSitAtTheirPlacesInEveryFont) {
  for (const pc::Font* font : pc::fonts::all()) {
    if ((*pc::code_pages::to_unicode(font->code_page))[0xDB] != 0x2588) continue;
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
      // The same letter at its place in two code pages: a table or a source read out of order is not.
      {find(852, 16), 0xA5, find(912, 16), 0xB1, "a with ogonek, in 852 and ISO 8859-2"},
      {find(852, 8), 0xA5, find(912, 8), 0xB1, "a with ogonek, at 8x8"},
      {find(737, 16), 0x80, find(813, 16), 0xC1, "capital alpha, in 737 and ISO 8859-7"},
      {find(869, 14), 0xA4, find(813, 14), 0xC1, "capital alpha, in 869"},
      {find(855, 16), 0x80, find(915, 16), 0xF2, "dje, in 855 and ISO 8859-5"},
      {find(866, 16), 0x80, find(878, 16), 0xE1, "capital A, in 866 and KOI8-R"},
      {find(1251, 14), 0xC0, find(866, 14), 0x80, "capital A, in 1251"},
      {find(1168, 8), 0xA4, find(1251, 8), 0xBA, "Ukrainian ie, in KOI8-U and 1251"},
      {find(862, 16), 0x80, find(916, 16), 0xE0, "alef, in 862 and ISO 8859-8"},
      {find(858, 16), 0xD5, find(872, 16), 0xCF, "the euro sign, in 858 and 872"},
      {find(819, 16), 0xE9, &cp850_8x16, 0x82, "e acute, in ISO 8859-1 and 850"},
      {find(923, 14), 0xA4, find(858, 14), 0xD5, "the euro sign, in ISO 8859-15"},
      {find(775, 16), 0xD0, find(914, 16), 0xB1, "a with ogonek, in 775 and ISO 8859-4"},
      {find(860, 8), 0x84, &cp850_8x8, 0xC6, "a tilde, in 860"},
      {find(861, 16), 0x8B, &cp850_8x16, 0xD1, "capital eth, in 861"},
      {find(863, 14), 0x84, &cp850_8x14, 0xB6, "A circumflex, in 863"},
      {find(920, 16), 0xFD, &cp857_8x16, 0x8D, "dotless i, in ISO 8859-9 and 857"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.font, nullptr) << c.why;
    ASSERT_NE(c.same_as, nullptr) << c.why;
    EXPECT_EQ(rows_of(*c.font, c.byte), rows_of(*c.same_as, c.at)) << label(*c.font) << " " << c.why;
    EXPECT_GT(ink(*c.font, c.byte), 0) << label(*c.font) << " " << c.why;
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
  EXPECT_EQ(pc::code_pages::to_unicode(864), nullptr);  // its lower half is not ASCII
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
      {"IBM VGA 858", 16, 858, 9, false},
      {"IBM EGA 852", 14, 852, 8, false},
      {"IBM VGA50 737", 8, 737, 9, false},
      {"IBM VGA 872", 16, 872, 9, false},
      {"IBM VGA MIK", 16, 437, 9, true},
      {"IBM VGA 864", 16, 437, 9, true},
      {"Amiga Topaz 1", 16, 819, 8, false},
      {"amiga topaz 2", 16, 819, 8, false},
      {"Amiga Topaz 2+", 16, 819, 8, true},
      {"Amiga P0T-NOoDLE", 16, 819, 8, true},
      {"Amiga MicroKnight", 16, 819, 8, true},
      {"Amiga Garnet 16", 16, 819, 8, true},  // an Amiga font of no SAUCE name: the Amiga's Topaz
      {"C64 PETSCII unshifted", 8, 0, 8, false},
      {"C64 PETSCII shifted", 8, 0, 8, false},
      {"Atari ATASCII", 8, 437, 8, true},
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

// The note of a font drawn in another says which, by the other machine's name where it is one.
TEST(PcFontNames, WhatAFontIsDrawnInIsSaid) {
  const struct {
    std::string_view name;
    const pc::Font* font;
    std::string_view note;
  } cases[] = {
      {"Amiga Topaz 2+", &pc::fonts::amiga_topaz_8x16,
       "\"Amiga Topaz 2+\": the scene's redrawn Topaz is not carried; drawn in the Amiga's Topaz, 8x16 in "
       "8-pixel cells"},
      {"Amiga mOsOul", &pc::fonts::amiga_topaz_8x16,
       "\"Amiga mOsOul\": the scene's own Amiga font is not carried; drawn in the Amiga's Topaz, 8x16 in "
       "8-pixel cells"},
      {"Amiga Topaz 1", &pc::fonts::amiga_topaz_8x16, ""},
      {"C64 PETSCII unshifted", &pc::fonts::c64_upper_8x8, ""},
      {"C64 PETSCII shifted", &pc::fonts::c64_lower_8x8, ""},
      {"IBM VGA KAM", &pc::fonts::cp437_8x16,
       "\"IBM VGA KAM\": no font of code page KAM is carried; drawn in code page 437, 8x16 in 9-pixel cells"},
      {"Atari ATASCII", &pc::fonts::cp437_8x8,
       "\"Atari ATASCII\": an Atari or Commodore font that is not carried; drawn in code page 437, 8x8 in "
       "8-pixel cells"},
  };
  for (const auto& c : cases) {
    const pc::NamedFont named = pc::font_named(c.name);
    EXPECT_EQ(named.font, c.font) << c.name;
    EXPECT_EQ(named.stand_in, c.note) << c.name;
  }
}

}  // namespace
