// Pieces drawn as their files say: the font, the cell width, iCE colours or blink, the palette, 24-bit
// colours and the 4:3 stretch, each from the fixtures of tests/data/art and overridden as the render
// tool's options override them.
#include "tools/render/piece_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "art/readers.h"
#include "tools/content_compiler/readers.h"

namespace {

namespace fs = std::filesystem;
using render::Rgb8;
using render_tool::PieceLook;

const fs::path art_dir = fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data" / "art";

art::Piece read(const std::string& name) {
  return art::read_piece(name, content::read_file(art_dir / name));
}

PieceLook with(void (*set)(PieceLook&)) {
  PieceLook look;
  set(look);
  return look;
}

// The colour of the cell's background, from a pixel of its lowest row (which no glyph of the tests lights).
Rgb8 background(const render::Image& image, const render_tool::PieceStyle& s, int row, int column) {
  return image.at(column * s.cell_width + s.cell_width - 1, row * s.font_height + s.font_height - 1);
}

TEST(PiecePicture, TheFileSaysHowItIsDrawnAndTheLookOverridesIt) {
  struct Case {
    const char* file;
    PieceLook look;
    int width, height;  // of the picture
    int font_height, cell_width;
    bool ice;
    int row, column;  // a cell whose background shows the rule
    Rgb8 expected;
  };
  const Rgb8 bright_blue{85, 85, 255};
  const Rgb8 blue{0, 0, 170};
  const Case cases[] = {
      // iCE colours from SAUCE: bit 7 a bright background; --blink makes it blink on a dark one.
      {"ice.ans", {}, 720, 400, 16, 9, true, 0, 0, bright_blue},
      {"ice.ans", with([](PieceLook& l) { l.ice_colours = false; }), 720, 400, 16, 9, false, 0, 0, blue},
      // 160 columns by SAUCE, in 9-pixel cells; --letter-spacing 8 narrows them.
      {"wide-160.ans", {}, 1440, 400, 16, 9, false, 0, 159, blue},
      {"wide-160.ans", with([](PieceLook& l) { l.letter_spacing = 8; }), 1280, 400, 16, 8, false, 0, 159,
       blue},
      // 50 rows of the 8x8 font of code page 866 in 8-pixel cells: 640x400.
      {"vga50-866.ans", {}, 640, 400, 8, 8, false, 49, 79, {0, 0, 0}},
      // --font names another: the EGA's 8x14.
      {"vga50-866.ans",
       with([](PieceLook& l) { l.font = "IBM EGA"; }),
       640,
       700,
       14,
       8,
       false,
       49,
       79,
       {0, 0, 0}},
      // SAUCE's legacy aspect: 3 rows of 16 stretched 1.35 times; --square keeps them.
      {"wide-ice.bin", {}, 1440, 65, 16, 9, true, 0, 0, {}},
      {"wide-ice.bin", with([](PieceLook& l) { l.aspect = false; }), 1440, 48, 16, 9, true, 0, 0, {}},
      // An XBin's own 8x14 font and palette: 16x4 cells of 8 pixels.
      {"palette-font-8x14.xb", {}, 128, 56, 14, 8, false, 0, 0, {}},
      // 24-bit colours: A's background is 0x102030.
      {"truecolour.ans", {}, 720, 400, 16, 9, false, 0, 0, {16, 32, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const art::Piece piece = read(c.file);
    PieceLook look = c.look;
    if (piece.format == art::Format::ansi) look.least_rows = 25;
    std::vector<std::string> notes;
    const render::Image image = render_tool::draw_piece(piece, look, notes);
    const render_tool::PieceStyle style = render_tool::style_of(piece, look);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(style.font_height, c.font_height);
    EXPECT_EQ(style.cell_width, c.cell_width);
    EXPECT_EQ(style.ice_colours, c.ice);
    if (c.expected != Rgb8{} && !style.stretched) {
      EXPECT_EQ(background(image, style, c.row, c.column), c.expected);
    }
    EXPECT_EQ(notes, std::vector<std::string>{});
  }
}

// A font the tool does not have is drawn in the nearest, with a warning naming it; more colours than
// an indexed picture holds are drawn in the nearest of the first 256, with a note.
TEST(PiecePicture, WhatStandsInIsSaid) {
  std::vector<std::string> notes;
  art::Piece piece = read("ice.ans");
  render_tool::draw_piece(piece, with([](PieceLook& l) { l.font = "Amiga Topaz 2+"; }), notes);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("Amiga Topaz 2+"), std::string::npos) << notes[0];

  art::Piece colourful;
  colourful.format = art::Format::ansi;
  colourful.width = 300;
  colourful.height = 1;
  colourful.cells.resize(300);
  for (std::uint32_t i = 0; i < 300; ++i) colourful.colours.push_back({art::from_attribute, i * 0x010203u});
  notes.clear();
  const render::Image image = render_tool::draw_piece(colourful, {}, notes);
  EXPECT_EQ(image.palette.size(), 256u);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("more than 256 colours"), std::string::npos);
}

// A file of a million short lines took 11 GB: the picture is cut at 256 Mi pixels, with a note; a real
// XBin of 68 Mi pixels (the old cap's 64 cut it) is drawn whole.
TEST(PiecePicture, APictureHasAtMost256MiPixels) {
  art::Piece tall;
  tall.width = 80;
  tall.height = 52428;
  tall.cells.assign(static_cast<std::size_t>(80 * 52428), art::Cell{'x', 0x07});
  std::vector<std::string> notes;
  const render_tool::Bands bands = render_tool::piece_bands(tall, {}, notes);
  EXPECT_EQ(bands.height, 23301 * 16);
  EXPECT_LE(static_cast<std::size_t>(bands.width) * static_cast<std::size_t>(bands.height),
            render_tool::largest_picture);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "drawn 23301 of its 52428 rows: a picture has at most 268435456 pixels");

  art::Piece xbin;
  xbin.format = art::Format::xbin;
  xbin.width = 420;
  xbin.height = 1264;
  xbin.cells.assign(static_cast<std::size_t>(420 * 1264), art::Cell{'x', 0x07});
  notes.clear();
  const render_tool::Bands whole = render_tool::piece_bands(xbin, {}, notes);
  EXPECT_EQ(whole.width, 420 * 8);
  EXPECT_EQ(whole.height, 1264 * 16);
  EXPECT_TRUE(notes.empty());
}

// The fixture's sixel pictures over its cells, in the order they came, at their cells' corners: 8-pixel
// cells unless asked otherwise; cells written over later show their text; a clear pane shows what is under
// it between its stripes.
TEST(PiecePicture, SixelPicturesOverTheCells) {
  const art::Piece piece = read("sixel-pictures.ans");
  ASSERT_EQ(piece.pictures.size(), 2u);
  std::vector<std::string> notes;
  const render::Image image = render_tool::draw_piece(piece, {}, notes);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(image.width, 640);
  const Rgb8 sky{77, 128, 230};
  const Rgb8 red{255, 51, 51};
  const Rgb8 blue{0, 0, 170};
  const Rgb8 black{0, 0, 0};
  const struct {
    const char* what;
    int x, y;
    Rgb8 expected;
  } pixels[] = {
      {"the landscape, from row 1 column 2", 16 + 2, 16 + 2, sky},
      {"its cells that \"hi\" was written over show the text's background", 4 * 8 + 1, 2 * 16 + 15, black},
      {"the pane's stripe", 7 * 8 + 3, 5 * 16 + 5, red},
      {"the text's background between its stripes", 7 * 8 + 2, 5 * 16 + 5, blue},
  };
  for (const auto& p : pixels) {
    const Rgb8 c = image.at(p.x, p.y);
    EXPECT_TRUE(c.r == p.expected.r && c.g == p.expected.g && c.b == p.expected.b)
        << p.what << ": " << int{c.r} << "," << int{c.g} << "," << int{c.b};
  }
  const render::Image nine =
      render_tool::draw_piece(piece, with([](PieceLook& l) { l.letter_spacing = 9; }), notes);
  const Rgb8 c = nine.at(2 * 9 + 2, 16 + 2);
  EXPECT_TRUE(c.r == sky.r && c.g == sky.g && c.b == sky.b) << "at column 2 of 9-pixel cells";
}

}  // namespace
