#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "art/piece_font.h"
#include "art/readers.h"
#include "art/text_stream.h"
#include "tools/content_compiler/readers.h"

namespace {

namespace fs = std::filesystem;
using art::Cell;

const fs::path data_dir = fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data";

art::Piece read(const std::string& name) {
  return art::read_piece(name, content::read_file(data_dir / "art" / name));
}

std::string notes_of(const art::Piece& p) {
  std::string s;
  for (const std::string& n : p.notes) s += "\n  " + n;
  return s;
}

bool any_note_has(const art::Piece& p, const std::string& part) {
  return std::any_of(p.notes.begin(), p.notes.end(),
                     [&](const std::string& n) { return n.find(part) != n.npos; });
}

struct At {
  int row, column;
  Cell cell;
};

void expect_cells(const art::Piece& p, std::span<const At> cells) {
  ASSERT_EQ(p.cells.size(), static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  for (const At& a : cells) {
    const Cell& c = p.at(a.row, a.column);
    EXPECT_EQ(c, a.cell) << "row " << a.row << " column " << a.column << ": glyph " << int{c.glyph}
                         << " attribute " << int{c.attribute};
  }
}

void expect_cells(const art::Piece& p, std::initializer_list<At> cells) {
  expect_cells(p, std::span(cells.begin(), cells.size()));
}

constexpr Cell blank{' ', 0x07};

// What every fixture is as a whole: its format and size, its flags, its font and palette, and no note.
TEST(ArtPiece, EachFixtureHasItsFormatSizeFlagsFontAndPalette) {
  using F = art::Format;
  using LS = art::LetterSpacing;
  using AR = art::AspectRatio;
  struct Case {
    const char* file;
    F format;
    int width, height;
    bool ice;
    LS spacing;
    AR aspect;
    int cell_height;
    int font_glyphs;  // 0 for none of its own
    bool palette;
  };
  const Case cases[] = {
      // BIN: the width from SAUCE's BinaryText file type, the flags and the font name's height.
      {"wide-ice.bin", F::bin, 160, 3, true, LS::nine, AR::legacy, 16, 0, false},
      {"spaced-8.bin", F::bin, 80, 2, false, LS::eight, AR::square, 8, 0, false},  // "IBM VGA50 437"
      {"spaced-9.bin", F::bin, 80, 2, false, LS::nine, AR::unsaid, 16, 0, false},
      {"palette-font-8x14.xb", F::xbin, 16, 4, false, LS::unsaid, AR::unsaid, 14, 256, true},
      {"no-font.xb", F::xbin, 16, 2, false, LS::unsaid, AR::unsaid, 16, 0, false},
      {"compressed-512.xb", F::xbin, 20, 3, true, LS::unsaid, AR::unsaid, 8, 512, false},
      {"piece.adf", F::adf, 80, 3, true, LS::unsaid, AR::unsaid, 16, 256, true},
      {"piece.idf", F::idf, 80, 2, true, LS::unsaid, AR::unsaid, 16, 256, true},
      {"truecolour.tnd", F::tundra, 40, 4, false, LS::unsaid, AR::unsaid, 16, 0, false},
      {"piece.pcb", F::pcboard, 80, 3, false, LS::unsaid, AR::unsaid, 16, 0, false},
  };
  for (const Case& c : cases) {
    const art::Piece p = read(c.file);
    EXPECT_EQ(p.format, c.format) << c.file;
    EXPECT_EQ(p.width, c.width) << c.file;
    EXPECT_EQ(p.height, c.height) << c.file;
    EXPECT_EQ(p.cells.size(), static_cast<std::size_t>(c.width * c.height)) << c.file;
    EXPECT_EQ(p.ice_colours, c.ice) << c.file;
    EXPECT_EQ(p.letter_spacing, c.spacing) << c.file;
    EXPECT_EQ(p.aspect_ratio, c.aspect) << c.file;
    EXPECT_EQ(p.cell_height, c.cell_height) << c.file;
    EXPECT_EQ(p.font ? p.font->glyph_count : 0, c.font_glyphs) << c.file;
    if (p.font) {
      EXPECT_EQ(p.font->rows.size(), static_cast<std::size_t>(p.font->height * c.font_glyphs)) << c.file;
    }
    EXPECT_EQ(p.palette.has_value(), c.palette) << c.file;
    EXPECT_TRUE(p.sauce) << c.file;
    EXPECT_TRUE(p.notes.empty()) << c.file << notes_of(p);
  }
}

TEST(ArtBin, CellsInRowsOfTheWidthSauceGives) {
  const art::Piece p = read("wide-ice.bin");
  expect_cells(p, {{0, 0, {0x20, 0x05}}, {1, 1, {0xA8, 0x6C}}, {2, 159, {0xC5, 0x1E}}});
  EXPECT_EQ(p.font_name, "IBM VGA");
  ASSERT_TRUE(p.sauce);
  EXPECT_EQ(p.sauce->title, "Wide harbour");
  expect_cells(read("spaced-8.bin"), {{0, 0, {0x20, 0x03}}, {1, 79, {0x3F, 0x5C}}});
}

TEST(ArtBin, WithoutSauce160ColumnsAndARaggedLastRowPadded) {
  const art::Piece p = read("ragged-250-no-sauce.bin");
  EXPECT_EQ(p.width, 160);
  EXPECT_EQ(p.height, 2);
  expect_cells(p, {{1, 0, {0xE7, 0x6B}}, {1, 89, {0x5F, 0xDA}}, {1, 90, blank}, {1, 159, blank}});
  EXPECT_FALSE(p.sauce);
  EXPECT_TRUE(any_note_has(p, "the last row has 90 of its 160 cells: padded with blanks")) << notes_of(p);
}

// A BIN of whole rows of 80 that are not whole rows of 160 was drawn as two halves side by side, its
// last row half full: it is a screen's width.
TEST(ArtBin, WithoutSauceWholeRowsOf80Are80Columns) {
  const art::Piece p = read("ragged-no-sauce.bin");
  EXPECT_EQ(p.width, 80);
  EXPECT_EQ(p.height, 3);
  expect_cells(p, {{1, 0, {0xF3, 0x3B}}, {2, 0, {0xE7, 0x6B}}, {2, 79, {0xD0, 0x94}}});
  EXPECT_TRUE(p.notes.empty()) << notes_of(p);
}

TEST(ArtXBin, OwnPaletteAndFontOf14Rows) {
  const art::Piece p = read("palette-font-8x14.xb");
  expect_cells(p, {{0, 0, {0x20, 0x09}}, {1, 1, {0xB9, 0x80}}, {3, 15, {0x99, 0xC2}}});
  EXPECT_EQ((*p.palette)[1], (pc::Rgb6{4, 58, 9}));
  EXPECT_EQ((*p.palette)[15], (pc::Rgb6{60, 52, 7}));
  EXPECT_EQ(p.font->glyph(65)[3], 0x26);
}

TEST(ArtXBin, CompressedRunsOfEachKindAndA512GlyphFont) {
  const art::Piece p = read("compressed-512.xb");
  expect_cells(p, {
                      {0, 0, {0x41, 0x1F}},  // cells as they are
                      {0, 2, {0x43, 0x9C}},
                      {0, 3, {0xDB, 0x01}},  // one glyph, its attributes
                      {0, 7, {0xDB, 0x0D}},
                      {0, 8, {'H', 0x4E}},  // one attribute, its glyphs
                      {0, 17, {'l', 0x4E}},
                      {0, 18, {0xB0, 0x8A}},  // one cell repeated, across two rows' ends
                      {1, 0, {0xB0, 0x8A}},
                      {2, 19, {0xB0, 0x8A}},
                  });
  ASSERT_TRUE(p.has_512_glyphs());
  EXPECT_EQ(p.font->glyph(300)[5], 0x3A);
  // Attribute bit 3 chooses the second 256 glyphs.
  EXPECT_EQ(p.glyph_index(p.at(0, 3)), 0xDB);
  EXPECT_EQ(p.glyph_index(p.at(0, 2)), 0x43 + 256);
}

TEST(ArtXBin, CompressedAndPlainMenuScreenDecodeToItsCells) {
  const content::Bytes menu =
      content::read_file(fs::path(PRESENTER_SOURCE_DIR) / "content" / "viewer" / "menu.bin");
  for (const char* name : {"menu.xb", "menu-compressed.xb"}) {
    const fs::path path = fs::path(PRESENTER_SOURCE_DIR) / "bench" / "data" / name;
    const art::Piece p = art::read_xbin(content::read_file(path));
    ASSERT_EQ(p.cells.size(), pc::text_page_bytes / 2) << name;  // the cells, before the menu's SAUCE record
    for (std::size_t i = 0; i < p.cells.size(); ++i) {
      ASSERT_EQ(p.cells[i], (Cell{menu[2 * i], menu[2 * i + 1]})) << name << ": cell " << i;
    }
    EXPECT_TRUE(p.notes.empty()) << name << notes_of(p);
  }
}

TEST(ArtAdf, SixteenOfItsEgaColoursAndItsFont) {
  const art::Piece p = read("piece.adf");
  expect_cells(p, {{0, 0, {0x20, 0x0D}}, {2, 79, {0xF0, 0x96}}});
  // Colour 6 is the EGA's entry 20 (brown), colour 15 its entry 63: the standard palette registers.
  EXPECT_EQ((*p.palette)[6], (pc::Rgb6{16, 3, 52}));
  EXPECT_EQ((*p.palette)[15], (pc::Rgb6{60, 2, 55}));
  EXPECT_EQ(p.font->glyph(0xDB)[15], 0x15);
}

TEST(ArtIdf, RunAcrossARowsEndThenItsFontAndPalette) {
  const art::Piece p = read("piece.idf");
  expect_cells(p, {{0, 77, {0xE2, 0x2C}},
                   {0, 78, {0xB1, 0x1E}},
                   {1, 2, {0xB1, 0x1E}},
                   {1, 3, {0x20, 0x13}},
                   {1, 79, {0x8A, 0x27}}});
  EXPECT_EQ(p.font->glyph(1)[0], 0x09);
  EXPECT_EQ((*p.palette)[2], (pc::Rgb6{8, 49, 18}));
}

// The cells' last bytes may be a whole run: it is drawn like any other, not taken for one cut short.
TEST(ArtIdf, CellsThatEndWithACompleteRunDrawIt) {
  // Columns 0 to 79 of row 0: x1, y1, x2, y2 as little-endian words.
  content::Bytes idf = {0x04, '1', '.', '4', 0, 0, 0, 0, 79, 0, 0, 0};
  for (int i = 0; i < 75; ++i) idf.insert(idf.end(), {'a', 0x1E});
  idf.insert(idf.end(), {0x01, 0x00, 5, 0, 0xB1, 0x2C});  // five of one cell, to the row's end
  idf.resize(idf.size() + 256 * 16 + 16 * 3);             // the font and palette
  const art::Piece p = art::read_idf(idf);
  EXPECT_EQ(p.height, 1);
  expect_cells(p, {{0, 74, {'a', 0x1E}}, {0, 75, {0xB1, 0x2C}}, {0, 79, {0xB1, 0x2C}}});
  EXPECT_TRUE(p.notes.empty()) << notes_of(p);
}

// An IDF whose header says 4 rows and whose runs fill 10 has the 6 its cells show, not 10.
TEST(ArtIdf, RowsAreTheHeadersAndThoseShownPastThem) {
  const art::Piece p = read("rows-past-header.idf");
  EXPECT_EQ(p.height, 6);
  EXPECT_TRUE(any_note_has(p, "the header gives 4 rows; the cells fill 10, the last 4 blank: left out"))
      << notes_of(p);
}

TEST(ArtTundra, EveryCellIn24BitColours) {
  const art::Piece p = read("truecolour.tnd");
  ASSERT_EQ(p.colours.size(), p.cells.size());
  const auto colours = [&](int row, int column) {
    return p.colours[static_cast<std::size_t>(row * p.width + column)];
  };
  struct Case {
    int row, column;
    std::uint8_t glyph;
    art::CellColours colours;
  };
  const Case cases[] = {
      {0, 0, 'A', {0xFF8000, 0x000000}},  // a foreground, the background as it starts
      {0, 1, 'B', {0xFF8000, 0x102030}},  // a background, the top byte of its word no colour's
      {0, 2, 'C', {0x123456, 0x654321}},
      {0, 4, 'e', {0x123456, 0x654321}},   // a plain glyph in the colours last given
      {2, 38, 'x', {0x123456, 0x654321}},  // after the move
      {3, 0, 'z', {0x123456, 0x654321}},   // wrapped at SAUCE's 40 columns
      {1, 0, ' ', {}},                     // never drawn: the attribute's colours
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.at(c.row, c.column).glyph, c.glyph) << c.row << "," << c.column;
    EXPECT_EQ(colours(c.row, c.column), c.colours) << c.row << "," << c.column;
  }
}

TEST(ArtAnsi, ThroughTheConsoleAtSaucesWidthWithItsFontFlagsAnd24BitColours) {
  const art::Piece wide = read("wide-160.ans");
  EXPECT_EQ(wide.width, 160);
  EXPECT_EQ(wide.height, 3);  // wrapped at 160, not at 80
  expect_cells(wide,
               {{0, 159, {'=', 0x17}}, {1, 0, {'A', 0x1E}}, {1, 159, {'D', 0x1E}}, {2, 0, {'E', 0x1E}}});

  const art::Piece ice = read("ice.ans");
  EXPECT_TRUE(ice.ice_colours);
  expect_cells(ice, {{0, 0, {'b', 0x97}}, {0, 11, {'b', 0xC7}}});

  const art::Piece fifty = read("vga50-866.ans");
  EXPECT_EQ(fifty.height, 50);
  EXPECT_EQ(fifty.font_name, "IBM VGA50 866");
  EXPECT_EQ(fifty.letter_spacing, art::LetterSpacing::eight);
  expect_cells(fifty, {{49, 0, {'l', 0x07}}, {48, 3, {0x80, 0x07}}});

  const art::Piece millions = read("truecolour.ans");
  ASSERT_EQ(millions.colours.size(), millions.cells.size());
  const art::CellColours expected[] = {
      {0xFF8000, 0x102030},                        // ESC[1;R;G;Bt then ESC[0;R;G;Bt
      {0x010203, 0xFAFBFC},                        // SGR 38;2 and 48;2
      {0xFF0000, 0xFAFBFC},                        // SGR 38;5;196, the palette's red
      {art::from_attribute, art::from_attribute},  // SGR 0: the attribute's again
  };
  for (int c = 0; c < 4; ++c) EXPECT_EQ(millions.colours[static_cast<std::size_t>(c)], expected[c]) << c;
}

TEST(ArtPcBoard, AttributeCodesClearAndColumn) {
  const art::Piece p = read("piece.pcb");
  expect_cells(p, {
                      {0, 0, {'W', 0x1F}},  // @X1F after @CLS@ took the junk before it
                      {0, 12, {'e', 0x1F}},
                      {0, 13, blank},
                      {1, 0, {'r', 0x0E}},
                      {1, 3, blank},        // @POS:10@ moved past these
                      {1, 9, {'a', 0xC9}},  // at column 10, in @xc9 (lower-case hex)
                      {2, 0, {' ', 0xC9}},  // the tab's spaces
                      {2, 8, {'T', 0xC9}},
                      {2, 11, {'@', 0xC9}},  // @USER@ is no code of the format: drawn as it is
                      {2, 16, {'@', 0xC9}},
                  });
}

TEST(ArtAvatar, CommandsOfAvatar0AndItsExtensions) {
  const art::Piece p = read("piece.avt");
  EXPECT_EQ(p.format, art::Format::avatar);
  EXPECT_EQ(p.width, 80);
  EXPECT_EQ(p.height, 9);
  expect_cells(p, {
                      {0, 0, {'H', 0x1F}},   // ^V^A 0x9F, the blink bit left to ^V^B
                      {0, 2, {0xDB, 0x1F}},  // ^Y: 5 of them
                      {0, 6, {0xDB, 0x1F}},
                      {0, 7, blank},
                      {2, 30, {'*', 0x9F}},   // ^V^H to row 3 column 31, then ^V^B
                      {3, 29, {'!', 0x9F}},   // down, left, left
                      {3, 30, {0xB2, 0x2A}},  // ^V^M: 2 rows of 3 from the cursor
                      {4, 32, {0xB2, 0x2A}},
                      {4, 33, blank},
                      {6, 0, {'a', 0x2A}},  // ^V^Y: "ab" 3 times
                      {6, 5, {'b', 0x2A}},
                      {7, 7, {'Z', 0x2A}},  // right, down
                      {8, 3, {'e', 0x2A}},  // ^V^N took the 'd'
                      {8, 4, {'f', 0x2A}},
                      {8, 5, {' ', 0x2A}},  // ^V^G from the cursor to the row's end
                      {8, 79, {' ', 0x2A}},
                  });
  EXPECT_EQ(p.notes.size(), 1u) << notes_of(p);
  EXPECT_TRUE(any_note_has(p, "a scroll of an area (^V^J, ^V^K) not drawn")) << notes_of(p);
}

TEST(ArtPiece, FormatByMarkThenExtensionThenShapeThenSauce) {
  struct Case {
    const char* name;  // as read_piece is given it
    const char* file;  // of tests/data/art
    art::Format format;
  };
  using F = art::Format;
  const Case cases[] = {
      {"anything.dat", "compressed-512.xb", F::xbin},  // marks beat every name
      {"named.bin", "truecolour.tnd", F::tundra},
      {"named.txt", "piece.idf", F::idf},
      {"PIECE.AVT", "piece.avt", F::avatar},  // extensions in any case
      {"named.Pcb", "piece.pcb", F::pcboard},
      {"named.adf", "spaced-8.bin", F::adf},
      {"no-extension", "piece.adf", F::adf},      // shaped as an ADF, whatever SAUCE says
      {"no-extension", "piece.pcb", F::pcboard},  // SAUCE's character file types
      {"no-extension", "piece.avt", F::avatar},
      {"no-extension", "wide-ice.bin", F::bin},  // SAUCE's BinaryText
      {"folder.xb/no-extension", "ragged-no-sauce.bin", F::ansi},
      {"named.ans", "wide-ice.bin", F::ansi},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(art::format_of(c.name, content::read_file(data_dir / "art" / c.file)), c.format)
        << c.name << " holding " << c.file;
  }
  // Named .ans, a file is text for the console, whatever its bytes: drawn at the width SAUCE gives.
  const art::Piece text = art::read_piece("named.ans", content::read_file(data_dir / "art" / "wide-ice.bin"));
  EXPECT_EQ(text.format, F::ansi);
  EXPECT_EQ(text.width, 160);
}

TEST(ArtPiece, AReaderGivenAFileWithoutItsFormatsMarkRefusesIt) {
  const content::Bytes pcboard = content::read_file(data_dir / "art" / "piece.pcb");
  const std::pair<art::Piece (*)(std::span<const std::uint8_t>), const char*> readers[] = {
      {art::read_xbin, "not XBin: it does not start with \"XBIN\" 0x1A"},
      {art::read_idf, "not IDF: it does not start with 0x04 \"1.\""},
      {art::read_tundra, "not Tundra: it does not start with 0x18 \"TUNDRA24\""},
  };
  for (const auto& [reader, says] : readers) {
    try {
      reader(pcboard);
      ADD_FAILURE() << says;
    } catch (const art::Error& e) {
      EXPECT_EQ(e.offset(), 0u);
      EXPECT_EQ(e.reason(), says);
    }
  }
}

// Each malformed file has one outcome: refused where it cannot be drawn as meant, drawn with a note
// where it is cut short or a part of it is out of bounds.
TEST(ArtPiece, EachMalformedFileRefusedOrDrawnWithItsNote) {
  struct Outcome {
    const char* file;
    std::optional<std::size_t> refused_at;
    const char* says;  // a part of the refusal's reason or of a note
  };
  const Outcome outcomes[] = {
      {"xbin-width-0.xb", 5, "an XBin of 0x2 cells: no image to draw"},
      {"xbin-width-65535.xb", 5, "a width of 65535 columns, more than the 4096 drawn"},
      {"xbin-cells-past-the-cap.xb", 7, "4096x1025 cells, more than the 4194304 drawn"},
      {"xbin-font-height-0.xb", 9, "a font height of 0: fonts have 1 to 32 scan lines"},
      {"xbin-font-height-33.xb", 9, "a font height of 33"},
      {"xbin-cut-inside-its-header.xb", 9, "the file ends inside its XBin header"},
      {"xbin-cut-inside-its-font.xb", 1011, "the file ends inside its font"},
      {"xbin-header-claims-more-rows-than-the-file-holds.xb",
       {},
       "byte offset 43: the file ends after 16 of the 40 cells: the rest blank"},
      {"xbin-compressed-runs-past-the-end-of-the-file.xb",
       {},
       "byte offset 14: the file ends inside a run of 8"},
      {"xbin-compressed-run-past-the-end-of-the-image.xb",
       {},
       "byte offset 11: a run of 20 goes past the end of the image: cut off there"},
      {"xbin-palette-above-63.xb", {}, "byte offset 11: a palette component above 63"},
      {"sauce-nonsense-sizes.bin",
       {},
       "SAUCE gives a width of 65535 columns, more than the 4096 drawn: 160 taken"},
      {"sauce-comment-count-3-block-of-2.bin", {}, "SAUCE says 3 comment lines and the block holds 2"},
      {"sauce-without-end-of-file-byte.bin", {}, "no end-of-file byte before the SAUCE record"},
      {"bin-odd-byte-count.bin", {}, "byte offset 32: a last byte without its attribute, left out"},
      {"adf-cut-inside-its-font.adf", 2193, "the file ends inside its font"},
      {"idf-shorter-than-its-font-and-palette.idf", 44, "the file ends before the font and palette"},
      {"idf-right-column-left-of-the-left.idf", 8, "the right column 39 is left of the left one, 40"},
      {"idf-run-cut-short.idf", {}, "byte offset 44: the cells end inside a run"},
      {"tundra-cut-inside-a-command.tnd", {}, "byte offset 11: the file ends inside a command"},
      {"tundra-move-past-the-cap.tnd", {}, "the piece reaches past 52428 rows of 80 columns"},
      {"pcboard-end-of-file-byte-inside.pcb",
       {},
       "byte offset 9: an end-of-file byte with 9 bytes after it: the text ends there"},
      {"avatar-cut-inside-a-command.avt", {}, "byte offset 5: the file ends inside a command"},
      {"avatar-no-such-command.avt", {}, "^V followed by 48, no command: skipped"},
  };
  std::set<std::string> covered;
  for (const Outcome& o : outcomes) {
    covered.insert(o.file);
    const content::Bytes file = content::read_file(data_dir / "art-bad" / o.file);
    try {
      const art::Piece p = art::read_piece(o.file, file);
      EXPECT_FALSE(o.refused_at) << o.file << " was drawn" << notes_of(p);
      EXPECT_TRUE(any_note_has(p, o.says)) << o.file << notes_of(p);
      EXPECT_EQ(p.cells.size(), static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
          << o.file;
    } catch (const art::Error& e) {
      EXPECT_EQ(e.offset(), o.refused_at) << o.file << ": " << e.what();
      EXPECT_NE(e.reason().find(o.says), std::string::npos) << o.file << ": " << e.what();
    }
  }
  for (const auto& entry : fs::directory_iterator(data_dir / "art-bad")) {
    EXPECT_TRUE(covered.contains(entry.path().filename().string()))
        << entry.path().filename() << " has no outcome here";
  }
}

TEST(ArtPiece, WhatIsDrawnOfAFileCutShortOrOutOfBounds) {
  const auto bad = [](const char* name) {
    return art::read_piece(name, content::read_file(data_dir / "art-bad" / name));
  };
  // The declared height kept, the cells the file has drawn, the rest blank.
  const art::Piece more_rows = bad("xbin-header-claims-more-rows-than-the-file-holds.xb");
  EXPECT_EQ(more_rows.height, 5);
  expect_cells(more_rows, {{1, 7, {0x4D, 0x6C}}, {2, 0, blank}, {4, 7, blank}});
  // A run cut by the file's end gives what it has of its cells.
  expect_cells(bad("xbin-compressed-runs-past-the-end-of-the-file.xb"),
               {{0, 1, {0x41, 0x1E}}, {0, 2, {0x61, 0x1F}}, {0, 3, blank}});
  // A run past the image's end fills it and no more.
  const art::Piece past = bad("xbin-compressed-run-past-the-end-of-the-image.xb");
  EXPECT_EQ(past.height, 2);
  EXPECT_TRUE(std::all_of(past.cells.begin(), past.cells.end(), [](const Cell& c) {
    return c == Cell{0x58, 0x2C};
  }));
  // A move past the cap stops the drawing there, with what was drawn before kept.
  const art::Piece far = bad("tundra-move-past-the-cap.tnd");
  EXPECT_EQ(far.height, 1);
  expect_cells(far, {{0, 0, {'t', 0x07}}, {0, 2, {'p', 0x07}}, {0, 3, blank}});
  // A palette component above 63 keeps its low 6 bits, as the DAC's registers do: 0x40 0xFF 0x3F.
  EXPECT_EQ((*bad("xbin-palette-above-63.xb").palette)[5], (pc::Rgb6{0, 63, 63}));
  // The text ends at the end-of-file byte.
  expect_cells(bad("pcboard-end-of-file-byte-inside.pcb"), {{0, 4, {'n', 0x0A}}, {0, 5, blank}});
}

}  // namespace

namespace {

std::span<const std::uint8_t> span_of(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

art::Piece from_bytes(const std::string& name, const std::string& bytes) {
  return art::read_piece(name, span_of(bytes));
}

// The text formats read as streams: every way of cutting the bytes into writes gives the piece the
// reader of the whole file gives, codes cut between two writes included.
std::string cut_through_codes_text(const std::string& name) {
  if (name.ends_with(".pcb")) return "@X1Fab@X4e@CLS@cd@POS:12@e@POS:123@@X@USER@\tf@x0";
  if (name.ends_with(".avt"))
    return "a\x16\x01\x1F"
           "b\x19\xDB\x04\x16\x19\x02xy\x03\x16\x08\x02\x05z\x16";
  return "a\x1b[1;31mb\x1b[38;2;1;2;3mc\x1b[2;5Hd\x1b[";
}

}  // namespace

TEST(ArtTextStream, AnyWritesGiveThePieceTheWholeFileGives) {
  const std::string texts[] = {"piece.pcb", "piece.avt", "ice.ans", "truecolour.ans", "wide-160.ans"};
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& name : texts) {
    const auto bytes = content::read_file(data_dir / "art" / name);
    files.emplace_back(name, std::string(bytes.begin(), bytes.end()));
  }
  for (const char* bad : {"pcboard-end-of-file-byte-inside.pcb", "avatar-cut-inside-a-command.avt",
                          "avatar-no-such-command.avt"}) {
    const auto bytes = content::read_file(data_dir / "art-bad" / bad);
    files.emplace_back(bad, std::string(bytes.begin(), bytes.end()));
  }
  for (const char* name : {"codes.pcb", "codes.avt", "codes.ans"})
    files.emplace_back(name, cut_through_codes_text(name));

  for (const auto& [name, bytes] : files) {
    const art::Piece whole = from_bytes(name, bytes);
    const art::SauceRead sauce = art::read_sauce(span_of(bytes));
    const auto data = span_of(bytes).first(sauce.data_end);
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
      SCOPED_TRACE(name + " in writes of " + std::to_string(size));
      auto stream = art::open_text_stream(whole.format, whole.width);
      ASSERT_NE(stream, nullptr);
      for (std::size_t at = 0; at < data.size(); at += size)
        stream->write(data.subspan(at, std::min(size, data.size() - at)));
      art::Piece piece;
      piece.notes = sauce.notes;
      stream->finish(piece);
      EXPECT_EQ(piece.width, whole.width);
      EXPECT_EQ(piece.height, whole.height);
      EXPECT_TRUE(piece.cells == whole.cells);
      EXPECT_TRUE(piece.colours == whole.colours);
      EXPECT_EQ(piece.notes, whole.notes);
    }
  }
  EXPECT_EQ(art::open_text_stream(art::Format::xbin, 80), nullptr);  // cells, which do not stream
}

// Every text format wraps as the console does: a glyph in the last column moves the cursor on at once,
// so a full row, CR LF and one more glyph make three rows (PCBoard's and Avatar's reader held the wrap
// and made two).
TEST(ArtTextStream, EveryTextFormatWrapsAsTheConsole) {
  const std::string full_row(80, '#');
  struct Case {
    const char* name;
    std::string text;
    int height;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a.ans", full_row + "\r\nx", 3},
           {"a.pcb", full_row + "\r\nx", 3},
           {"a.avt", full_row + "\r\nx", 3},
           {"a.pcb", full_row + "\bx", 2},        // BS at the start of the next row stays there
           {"a.avt", full_row + "\x16\x04x", 3},  // ^V^D: down from the next row's start
           {"a.pcb", full_row + "\t", 2},         // HT at the next row's start: 8 spaces there
       }) {
    const art::Piece p = from_bytes(c.name, c.text);
    EXPECT_EQ(p.height, c.height) << c.name << " " << testing::PrintToString(c.text.substr(80));
  }
}

// ANSI as the scene's editors and terminals drew it, a fixture for each of the art-file mode's rules
// (pc/console.h): the cells they make, and what they set for the whole screen.
TEST(ArtAnsi, TheScenesSequencesEachInAFixture) {
  struct Case {
    const char* file;
    int height;
    std::vector<At> cells;
  };
  // clang-format off
  const Case cases[] = {
      {"bare-line-feeds.ans", 12, {{0, 0, {'0', 0x04}}, {11, 0, {'1', 0x05}}, {11, 3, {0xDB, 0x05}}}},
      {"dcs-soft-font.ans", 2, {{0, 1, {'S', 0x1F}}, {1, 0, {'A', 0x07}}}},
      {"osc-palette.ans", 1, {{0, 0, {' ', 0x47}}, {0, 10, {' ', 0x09}}}},
      {"scrolled-menu.ans", 28, {{0, 2, {'A', 0x0B}}, {26, 2, {'[', 0x0B}}, {26, 3, {']', 0x0B}}, {27, 0, {'C', 0x0E}}}},
      {"cterm-edits.ans", 8, {{0, 0, {'>', 0x07}}, {0, 2, {' ', 0x17}}, {0, 6, {'e', 0x17}}, {1, 0, {' ', 0x17}}, {1, 79, {' ', 0x17}},
                              {2, 9, {'=', 0x07}}, {2, 10, blank}, {3, 0, {'a', 0x07}}, {3, 1, {'b', 0x07}}, {3, 3, {'d', 0x07}}, {3, 4, blank},
                              {4, 0, {'i', 0x07}}, {5, 0, {'k', 0x07}}, {6, 0, {'l', 0x07}}, {7, 0, blank}}},
      {"strings-and-music.ans", 1, {{0, 0, {'a', 0x07}}, {0, 15, {'.', 0x07}}, {0, 16, blank}}},
      {"speed-change.ans", 1, {{0, 0, {'s', 0x07}}, {0, 10, {'a', 0x07}}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const art::Piece p = read(c.file);
    EXPECT_EQ(p.height, c.height);
    expect_cells(p, std::span<const At>(c.cells));
  }

  const art::Piece soft = read("dcs-soft-font.ans");
  ASSERT_TRUE(soft.font);
  EXPECT_EQ(soft.font->height, 16);
  EXPECT_EQ(soft.font_numbers[0], 43);
  EXPECT_EQ(art::piece_font(soft).from, art::PieceFont::From::own);
  EXPECT_TRUE(soft.notes.empty()) << notes_of(soft);

  const art::Piece palette = read("osc-palette.ans");
  ASSERT_TRUE(palette.palette);
  EXPECT_EQ((*palette.palette)[4], (pc::Rgb6{63, 32, 0}));        // ANSI 1, the PC's red
  EXPECT_EQ((*palette.palette)[9], (pc::Rgb6{0, 47, 63}));        // ANSI 12, the PC's bright blue
  EXPECT_EQ((*palette.palette)[2], pc::standard_text_colour(2));  // set, then put back

  const art::Piece exact = read("palette-16-exact.ans");
  EXPECT_EQ(exact.at(0, 60).attribute, 0x77);  // 48;5;15: white, the attribute's grey, no blink
  EXPECT_EQ(exact.colours[60].background, 0xFFFFFFu);
  EXPECT_EQ(exact.at(1, 11).attribute, 0x04);  // SGR 31 after 38;5;9: dark red, the bright not kept

  EXPECT_EQ(read("speed-change.ans").line_speed, 0u);
  const art::Piece topaz = read("font-topaz-ice.ans");
  EXPECT_EQ(topaz.font_numbers[0], 40);
  EXPECT_TRUE(topaz.ice_colours);
  // Font 40, Topaz Plus: drawn in the Amiga's Topaz the PC carries.
  EXPECT_NE(topaz.font_name.find("Topaz"), std::string::npos) << topaz.font_name << notes_of(topaz);

  // By DOS's rules, the bare line feeds make a staircase and the strings are drawn.
  const auto dos = [](const char* name) {
    return art::read_piece(name, content::read_file(data_dir / "art" / name), 0, art::AnsiRules::dos);
  };
  EXPECT_EQ(dos("bare-line-feeds.ans").at(1, 11).glyph, '0');
  EXPECT_EQ(dos("strings-and-music.ans").at(0, 0).glyph, 'a');
  EXPECT_EQ(dos("strings-and-music.ans").at(0, 2).glyph, ' ');
}

// The font every display shows a piece in, decided once: asked for, the file's own, SAUCE's name (read
// by the one table of names, in any case and trimmed), the cell height, the VGA's.
TEST(ArtPieceFont, AskedThenOwnThenNamedThenCellHeightThenTheVgas) {
  art::Piece own;
  own.font = art::Font{14, 256, std::vector<std::uint8_t>(256 * 14)};
  own.cell_height = 14;
  art::Piece named;
  named.font_name = " ibm vga50 ";
  art::Piece of_height;
  of_height.cell_height = 14;
  art::Piece of_19;
  of_19.cell_height = 19;
  struct Case {
    const char* what;
    const art::Piece& piece;
    std::string asked;
    art::PieceFont::From from;
    int height;
    int cell_width;
    bool note;
  };
  const art::Piece plain;
  art::Piece xbin;
  xbin.format = art::Format::xbin;
  for (const Case& c : std::initializer_list<Case>{
           {"--font over the file's own", own, "IBM EGA", art::PieceFont::From::asked, 14, 8, false},
           {"the file's own", own, "", art::PieceFont::From::own, 14, 8, false},
           {"SAUCE's name, lower case and spaced", named, "", art::PieceFont::From::named, 8, 9, false},
           {"the cell height", of_height, "", art::PieceFont::From::cell_height, 14, 8, false},
           {"a height the PC has no font of", of_19, "", art::PieceFont::From::standard, 16, 9, true},
           {"nothing said", plain, "", art::PieceFont::From::standard, 16, 9, false},
           {"an XBin without a font: 8-pixel cells all the same", xbin, "", art::PieceFont::From::standard,
            16, 8, false},
       }) {
    const art::PieceFont f = art::piece_font(c.piece, c.asked);
    EXPECT_EQ(f.from, c.from) << c.what;
    EXPECT_EQ(f.font.height, c.height) << c.what;
    EXPECT_EQ(f.cell_width, c.cell_width) << c.what;
    EXPECT_EQ(!f.note.empty(), c.note) << c.what << ": " << f.note;
  }
}
