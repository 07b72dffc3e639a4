// The home computers' screens: PETSCII's and ATASCII's codes, each a row of bytes and the cell it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>

#include "art/home_machines.h"
#include "art/readers.h"
#include "tools/content_compiler/readers.h"

namespace {

namespace fs = std::filesystem;
const fs::path data_dir = fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data";

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct CodeCase {
  const char* what;
  std::string bytes;
  int row;
  int column;
  std::uint8_t glyph;
  std::uint8_t attribute;
};

void expect_codes(art::Piece (*read)(std::span<const std::uint8_t>), std::initializer_list<CodeCase> cases) {
  for (const CodeCase& c : cases) {
    const art::Piece p = read(bytes_of(c.bytes));
    ASSERT_LT(c.row, p.height) << c.what;
    const art::Cell cell = p.at(c.row, c.column);
    EXPECT_EQ(cell.glyph, c.glyph) << c.what;
    EXPECT_EQ(cell.attribute, c.attribute) << c.what;
  }
}

constexpr std::uint8_t light_blue = 0x0E;  // PETSCII's text until a colour code
constexpr std::uint8_t cleared = 0x07;     // a blank the canvas makes: a space on colour 0 behind
constexpr std::uint8_t atari_text = 0x01;

TEST(Petscii, EachCodeAsTheScreenEditorDoesIt) {
  const std::string forty_rights(40, '\x1D');
  expect_codes(art::read_petscii,
               {
                   {"a letter by its screen code", "A", 0, 0, 0x01, light_blue},
                   {"@ is screen code 0", "@", 0, 0, 0x00, light_blue},
                   {"shifted letters are the graphics of 0x40 on", "\x61", 0, 0, 0x41, light_blue},
                   {"and 0xC1 is the same", "\xC1", 0, 0, 0x41, light_blue},
                   {"0xA0-0xBF are screen codes 0x60-0x7F", "\xA6", 0, 0, 0x66, light_blue},
                   {"0xFF is pi, as 0xDE", "\xFF", 0, 0, 0x5E, light_blue},
                   {"a colour code colours what follows",
                    "\x1C"
                    "A",
                    0, 0, 0x01, 0x02},
                   {"reverse on adds 128",
                    "\x12"
                    "A",
                    0, 0, 0x81, light_blue},
                   {"reverse off",
                    "\x12"
                    "A\x92"
                    "B",
                    0, 1, 0x02, light_blue},
                   {"CR ends reverse and goes to the next row's start",
                    "\x12"
                    "A\rB",
                    1, 0, 0x02, light_blue},
                   {"shifted CR too",
                    "\x12"
                    "A\x8D"
                    "B",
                    1, 0, 0x02, light_blue},
                   {"down and right", "\x11\x1D\x1DX", 1, 2, 0x18, light_blue},
                   {"left",
                    "AB\x9D\x9D"
                    "C",
                    0, 0, 0x03, light_blue},
                   {"left stops at the top left", "\x9DX", 0, 0, 0x18, light_blue},
                   {"right goes on past the row's end", forty_rights + "X", 1, 0, 0x18, light_blue},
                   {"left goes back past the row's start", "\x11\x9DX", 0, 39, 0x18, light_blue},
                   {"up stops at the top", "\x91X", 0, 0, 0x18, light_blue},
                   {"home",
                    "AB\x13"
                    "C",
                    0, 0, 0x03, light_blue},
                   {"clear takes everything",
                    "AB\x93"
                    "C",
                    0, 1, ' ', cleared},
                   {"and homes",
                    "AB\x93"
                    "C",
                    0, 0, 0x03, light_blue},
                   {"delete takes the cell left of the cursor",
                    "ABX\x14"
                    "C",
                    0, 2, 0x03, light_blue},
                   {"the rest of the row moving left", "ABC\x9D\x9D\x14", 0, 0, 0x02, light_blue},
                   {"insert makes room at the cursor",
                    "AC\x9D\x94"
                    "B",
                    0, 1, 0x02, light_blue},
                   {"the rest of the row moving right",
                    "AC\x9D\x94"
                    "B",
                    0, 2, 0x03, light_blue},
                   {"home is the screen's top once it has scrolled", std::string(30, '\r') + "\x13X", 6, 0,
                    0x18, light_blue},
                   {"codes of the keyboard draw nothing",
                    "\x08\x09\x07"
                    "A",
                    0, 0, 0x01, light_blue},
               });
}

TEST(Petscii, EveryColourCodeItsColour) {
  const std::uint8_t codes[] = {0x90, 0x05, 0x1C, 0x9F, 0x9C, 0x1E, 0x1F, 0x9E,
                                0x81, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B};
  for (std::uint8_t n = 0; n < 16; ++n) {
    const std::uint8_t file[] = {codes[n], 'A'};
    EXPECT_EQ(art::read_petscii(file).at(0, 0).attribute, n) << "colour " << int{n};
  }
}

TEST(Petscii, TheScreenShowsTheCaseSetLastChosen) {
  struct Case {
    std::string bytes;
    art::C64Set set;
  };
  const Case cases[] = {
      {"A", art::C64Set::upper_case},
      {"\x0E"
       "A",
       art::C64Set::lower_case},
      {"\x0E"
       "A\x8E",
       art::C64Set::upper_case},
  };
  for (const Case& c : cases) {
    const art::Piece p = art::read_petscii(bytes_of(c.bytes));
    const pc::Font& font = art::c64_font(c.set);
    ASSERT_TRUE(p.font);
    EXPECT_TRUE(std::equal(p.font->rows.begin(), p.font->rows.end(), font.rows)) << c.bytes;
    EXPECT_EQ(p.width, 40);
    EXPECT_EQ(p.height, 25);
    EXPECT_EQ(*p.palette, art::c64_palette());
  }
}

// A SAUCE record of no data type naming `font`, after the end-of-file byte.
std::string with_font_named(std::string text, const std::string& font) {
  std::string record = "SAUCE00" + std::string(35 + 20 + 20, ' ') + "19890101" + std::string(4, '\0');
  record +=
      std::string(2, '\0') + std::string(8, '\0') + std::string(2, '\0');  // types, TInfo, comments, flags
  std::string name = font;
  name.resize(22, '\0');
  return text + "\x1A" + record + name;
}

TEST(Petscii, SaucesShiftedFontNameStartsTheScreenInTheLowerCaseSet) {
  struct Case {
    const char* font;
    art::C64Set set;
  };
  const Case cases[] = {
      {"C64 PETSCII shifted", art::C64Set::lower_case},
      {"C64 PETSCII unshifted", art::C64Set::upper_case},
      {"", art::C64Set::upper_case},
  };
  for (const Case& c : cases) {
    const std::string file = with_font_named("A", c.font);
    const art::Piece p = art::read_petscii(bytes_of(file));
    ASSERT_TRUE(p.sauce) << c.font;
    const pc::Font& font = art::c64_font(c.set);
    EXPECT_TRUE(std::equal(p.font->rows.begin(), p.font->rows.end(), font.rows)) << c.font;
    EXPECT_EQ(p.at(0, 0).glyph, 0x01) << c.font;  // the record is not drawn
    EXPECT_EQ(p.at(0, 1).glyph, ' ') << c.font;
  }
}

TEST(Atascii, EachCodeAsTheScreenEditorDoesIt) {
  const std::string forty_rights(40, '\x1F');
  expect_codes(
      art::read_atascii,
      {
          {"a glyph by its code", "A", 0, 0, 'A', atari_text},
          {"bit 7 the glyph inverted", "\xC1", 0, 0, 0xC1, atari_text},
          {"the graphics below 0x20 are glyphs", std::string(1, '\0'), 0, 0, 0x00, atari_text},
          {"ESC draws a code's glyph", "\x1B\x1C", 0, 0, 0x1C, atari_text},
          {"even the end of a line's", "\x1B\x9B", 0, 0, 0x9B, atari_text},
          {"up wraps from the top to the bottom row", "\x1CX", 23, 0, 'X', atari_text},
          {"down", "\x1DX", 1, 0, 'X', atari_text},
          {"down wraps from the bottom to the top", std::string(23, '\x9B') + "\x1DX", 0, 0, 'X', atari_text},
          {"left wraps to the row's end", "\x1EX", 0, 39, 'X', atari_text},
          {"right wraps to the row's start", forty_rights + "X", 0, 0, 'X', atari_text},
          {"clear takes everything",
           "AB\x7D"
           "C",
           0, 1, ' ', cleared},
          {"and homes",
           "AB\x7D"
           "C",
           0, 0, 'C', atari_text},
          {"backspace blanks the cell back one", "AB\x7E", 0, 1, ' ', atari_text},
          {"and stands there",
           "AB\x7E"
           "C",
           0, 1, 'C', atari_text},
          {"tab to the next stop, every 8 columns", "\x7FX", 0, 8, 'X', atari_text},
          {"the end of a line",
           "A\x9B"
           "B",
           1, 0, 'B', atari_text},
          {"a stop set", "\x1F\x1F\x9F\x9B\x7FX", 1, 2, 'X', atari_text},
          {"a stop cleared", std::string(8, '\x1F') + "\x9E\x9B\x7FX", 1, 16, 'X', atari_text},
          {"delete a character", "ABC\x1E\x1E\x1E\xFE", 0, 0, 'B', atari_text},
          {"insert one",
           "BC\x1E\x1E\xFF"
           "A",
           0, 1, 'B', atari_text},
          {"delete a line: the rows below move up",
           "A\x9B"
           "B\x9B"
           "C\x1C\x1C\x9C",
           0, 0, 'B', atari_text},
          {"the row below comes up",
           "A\x9B"
           "B\x9B"
           "C\x1C\x1C\x9C",
           2, 0, ' ', cleared},
          {"insert a line: the rows move down",
           "A\x9B"
           "B\x1C\x9D",
           0, 0, ' ', atari_text},
          {"to the screen's bottom",
           "A\x9B"
           "B\x1C\x9D",
           2, 0, 'B', atari_text},
          {"the buzzer draws nothing",
           "\xFD"
           "A",
           0, 0, 'A', atari_text},
      });
}

TEST(Atascii, AScreenOf40By24InTheTextScreensColoursAndTheDrawnFont) {
  const art::Piece p = art::read_atascii(bytes_of("A"));
  EXPECT_EQ(p.width, 40);
  EXPECT_EQ(p.height, 24);
  EXPECT_EQ(*p.palette, art::atari_palette());
  EXPECT_NE((*p.palette)[0], (*p.palette)[1]);  // the text shows on its background
  ASSERT_TRUE(p.font);
  EXPECT_EQ(p.font->height, 8);
  EXPECT_EQ(p.cell_height, 8);
}

// The font made from pc/atari_font.txt: the glyphs as drawn, each inverted at its code + 0x80.
TEST(AtariFont, TheGlyphsAsDrawnAndTheirInverses) {
  const pc::Font& font = art::atari_font();
  ASSERT_TRUE(font.valid());
  const std::uint8_t a[] = {0x00, 0x18, 0x3C, 0x66, 0x66, 0x7E, 0x66, 0x00};
  EXPECT_TRUE(std::ranges::equal(font.glyph('A'), a));
  const std::uint8_t heart[] = {0x00, 0x6C, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00};
  EXPECT_TRUE(std::ranges::equal(font.glyph(0x00), heart));
  for (int g = 0; g < 128; ++g) {
    for (int r = 0; r < 8; ++r) {
      ASSERT_EQ(font.glyph(g + 128)[static_cast<std::size_t>(r)],
                static_cast<std::uint8_t>(~font.glyph(g)[static_cast<std::size_t>(r)]))
          << "glyph " << g << " row " << r;
    }
  }
  for (int g = 0x21; g < 0x7F; ++g) {
    if (g == 0x7C) continue;  // the vertical line reaches every row
    const auto rows = font.glyph(g);
    EXPECT_FALSE(std::all_of(rows.begin(), rows.end(), [](std::uint8_t b) { return b == 0; })) << g;
  }
}

TEST(HomeScreens, TheFixturesByTheirExtensionsAndTheirCells) {
  const art::Piece seq = art::read_piece("screen.seq", content::read_file(data_dir / "art" / "screen.seq"));
  EXPECT_EQ(seq.format, art::Format::petscii);
  EXPECT_EQ(seq.at(1, 11).glyph, 0x10);      // "PETSCII SCREEN": P, placed by moves
  EXPECT_EQ(seq.at(1, 11).attribute, 0x07);  // in yellow
  EXPECT_EQ(seq.at(3, 4).glyph, 0xA0);       // the bar of colours: reversed spaces
  EXPECT_EQ(seq.at(3, 7).attribute, 0x01);
  EXPECT_EQ(seq.at(5, 2).glyph, 0x70);  // the box's corner
  EXPECT_EQ(seq.at(7, 5).glyph, '-');   // A-BC: delete, then insert
  EXPECT_EQ(seq.at(0, 0).glyph, ' ');   // the junk before the clear is gone

  const art::Piece ata = art::read_piece("screen.ata", content::read_file(data_dir / "art" / "screen.ata"));
  EXPECT_EQ(ata.format, art::Format::atascii);
  EXPECT_EQ(ata.height, 24);
  EXPECT_EQ(ata.at(1, 15).glyph, 'A' | 0x80);  // the inverted title after a tab and spaces
  EXPECT_EQ(ata.at(3, 2).glyph, 0x11);         // the box's corner
  EXPECT_EQ(ata.at(5, 5).glyph, '-');          // a-b: backspace, insert, delete
  EXPECT_EQ(ata.at(5, 6).glyph, 'b');
  EXPECT_EQ(ata.at(5, 7).glyph, ' ');
}

}  // namespace

namespace {

// The player's own text over a home computer's screen, in its font's glyphs.
TEST(HomeScreens, TextOfThePcIsWrittenInTheHomeComputersGlyphs) {
  art::Piece c64_upper;
  c64_upper.format = art::Format::petscii;
  c64_upper.font = art::Font{
      8,
      256,
      {art::c64_font(art::C64Set::upper_case).rows, art::c64_font(art::C64Set::upper_case).rows + 256 * 8}};
  art::Piece c64_lower = c64_upper;
  c64_lower.font->rows.assign(art::c64_font(art::C64Set::lower_case).rows,
                              art::c64_font(art::C64Set::lower_case).rows + 256 * 8);
  art::Piece atari;
  atari.format = art::Format::atascii;
  struct Case {
    const char* name;
    const art::Piece* piece;
    std::uint8_t byte;
    std::uint8_t glyph;
  } cases[] = {
      {"C64 upper case: a capital", &c64_upper, 'T', 0x14},
      {"C64 upper case: a small letter as its capital", &c64_upper, 'a', 0x01},
      {"C64 upper case: a digit", &c64_upper, '7', '7'},
      {"C64 upper case: a double line as the heavy one", &c64_upper, 0xCD, 0x40},
      {"C64 upper case: nothing alike, a blank", &c64_upper, 0xB0, 0x20},
      {"C64 lower case: a small letter", &c64_lower, 'a', 0x01},
      {"C64 lower case: a capital", &c64_lower, 'T', 0x54},
      {"Atari: ASCII as it is", &atari, 'T', 'T'},
      {"Atari: a heart", &atari, 0x03, 0x00},
  };
  for (const Case& c : cases) {
    const auto glyphs = art::text_glyphs(*c.piece);
    ASSERT_TRUE(glyphs) << c.name;
    EXPECT_EQ(int{(*glyphs)[c.byte]}, int{c.glyph}) << c.name;
  }
  EXPECT_FALSE(art::text_glyphs(art::Piece{})) << "a piece of the PC's: its own glyphs";
}

}  // namespace
