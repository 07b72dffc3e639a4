#include <gtest/gtest.h>

#include <vector>

#include "pc/fonts.h"
#include "render/cell_palette.h"
#include "render/text_raster.h"

namespace {

// Whether a pixel of glyph g's cell shows the foreground, by the VGA's rule: the font's bit in the first
// eight columns; in a ninth, the eighth's for the line-drawing bytes 0xC0-0xDF and nothing for the rest.
bool lit(const pc::Font& font, int g, int x, int y) {
  const std::uint8_t row = font.glyph(g)[static_cast<std::size_t>(y)];
  if (x < 8) return ((row >> (7 - x)) & 1) != 0;
  return (g & 0xFF) >= 0xC0 && (g & 0xFF) <= 0xDF && (row & 1) != 0;
}

TEST(RenderTextLook, EveryGlyphOfTheRomFontsInEightAndNinePixelCells) {
  std::vector<std::uint8_t> cells;
  for (int g = 0; g < 256; ++g) cells.insert(cells.end(), {static_cast<std::uint8_t>(g), 0x1E});
  for (const pc::Font* font : {&pc::fonts::cp437_8x8, &pc::fonts::cp437_8x14, &pc::fonts::cp437_8x16}) {
    for (const int width : {8, 9}) {
      SCOPED_TRACE("8x" + std::to_string(font->height) + " in " + std::to_string(width) + "-pixel cells");
      render::Image image;
      render::draw_text(cells, 256, render::standard_text_colours(), {.font = font, .cell_width = width},
                        image);
      ASSERT_EQ(image.width, 256 * width);
      ASSERT_EQ(image.height, font->height);
      int wrong = 0;
      for (int g = 0; g < 256; ++g) {
        for (int y = 0; y < font->height; ++y) {
          for (int x = 0; x < width; ++x) {
            const int expected = lit(*font, g, x, y) ? 14 : 1;  // yellow on blue
            if (image.index_at(g * width + x, y) != expected && wrong++ == 0)
              ADD_FAILURE() << "glyph " << g << " x " << x << " y " << y;
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// Attribute 0x9E: yellow on blue, bit 7 set. The lower half block shows the background at the top and
// the foreground at the bottom.
TEST(RenderTextLook, BitSevenBlinksOrBrightensTheBackground) {
  struct Case {
    bool ice_colours;
    bool blink_on;
    int foreground;
    int background;
  };
  const Case cases[] = {
      {false, true, 14, 1},  // blinking, in its on phase
      {false, false, 1, 1},  // blinking, off: the background only
      {true, true, 14, 9},   // iCE: a bright blue background, nothing blinks
      {true, false, 14, 9},
  };
  const std::uint8_t cell[] = {0xDC, 0x9E};
  for (const Case& c : cases) {
    render::Image image;
    render::draw_text(cell, 1, render::standard_text_colours(),
                      {.ice_colours = c.ice_colours, .blink_on = c.blink_on}, image);
    EXPECT_EQ(image.index_at(3, 0), c.background) << "iCE " << c.ice_colours << " blink on " << c.blink_on;
    EXPECT_EQ(image.index_at(3, 15), c.foreground) << "iCE " << c.ice_colours << " blink on " << c.blink_on;
  }
}

// Two character maps: the first map's glyphs light the leftmost pixel of every row, the second's the
// eighth, so each pixel says which map a cell was drawn from.
TEST(RenderTextLook, AttributeBitThreeChoosesTheSecondMapOfA512GlyphFont) {
  std::vector<std::uint8_t> rows(512 * 8, 0x80);
  std::fill(rows.begin() + 256 * 8, rows.end(), 0x01);
  const pc::Font two_maps{8, 512, rows.data(), 0};
  const std::uint8_t cells[] = {0xC4, 0x07, 0xC4, 0x0F, 'A', 0x0F};
  render::Image image;
  render::draw_text(cells, 3, render::standard_text_colours(), {.font = &two_maps}, image);
  ASSERT_EQ(image.width, 27);
  ASSERT_EQ(image.height, 8);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(image.index_at(0, y), 7) << y;  // the first map, in light grey
    EXPECT_EQ(image.index_at(7, y), 0) << y;
    EXPECT_EQ(image.index_at(8, y), 0) << y;  // its eighth column is dark, so is the ninth
    EXPECT_EQ(image.index_at(9, y), 0) << y;  // the second map, bit 3 still brightening the foreground
    EXPECT_EQ(image.index_at(16, y), 15) << y;
    EXPECT_EQ(image.index_at(17, y), 15) << y;  // 0xC4 is a line-drawing byte in the second map too
    EXPECT_EQ(image.index_at(25, y), 15) << y;
    EXPECT_EQ(image.index_at(26, y), 0) << y;  // 'A' is not
  }
  // A font of 256 glyphs has one map: bit 3 only brightens.
  const std::uint8_t plain[] = {'A', 0x07, 'A', 0x0F};
  render::draw_text(plain, 2, render::standard_text_colours(), render::TextLook{}, image);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(image.index_at(x, y) != 0, image.index_at(9 + x, y) != 0) << x << "," << y;
  }
}

// A piece whose cells carry 24-bit colours: a palette of the colours it uses, and the picture in them.
TEST(RenderTextLook, CellsOfTheirOwnColoursAreDrawnInAPaletteOfTheColoursUsed) {
  struct RgbCell {
    std::uint8_t glyph;
    render::Rgb8 foreground;
    render::Rgb8 background;
  };
  const RgbCell piece[] = {
      {0xDB, {250, 10, 10}, {1, 2, 3}},
      {0x20, {250, 10, 10}, {4, 5, 6}},
      {0xDC, {7, 200, 9}, {1, 2, 3}},
  };
  render::CellPalette palette;
  std::vector<render::IndexedCell> cells;
  for (const RgbCell& c : piece)
    cells.push_back({c.glyph, *palette.index_of(c.foreground), *palette.index_of(c.background)});
  ASSERT_EQ(palette.colours().size(), 4u);  // each distinct colour once

  render::Image image;
  render::draw_cells(cells, 3, palette.colours(), {.cell_width = 8}, image);
  ASSERT_EQ(image.width, 24);
  EXPECT_EQ(image.at(3, 3), piece[0].foreground);
  EXPECT_EQ(image.at(8 + 3, 3), piece[1].background);
  EXPECT_EQ(image.at(16 + 3, 0), piece[2].background);
  EXPECT_EQ(image.at(16 + 3, 15), piece[2].foreground);

  for (int i = 4; i < 256; ++i) ASSERT_TRUE(palette.index_of({static_cast<std::uint8_t>(i), 0, 0}));
  EXPECT_FALSE(palette.index_of({0, 0, 255}));          // a 257th colour has no index
  EXPECT_EQ(palette.index_of(piece[2].foreground), 3);  // and the ones it has keep theirs
}

TEST(RenderTextLook, LooksNoVgaShowsAndColoursPastThePaletteAreRefused) {
  const std::uint8_t rows[256 * 33] = {};
  const pc::Font too_short{0, 256, rows, 0};
  const pc::Font too_tall{33, 256, rows, 0};
  const pc::Font odd_count{16, 300, rows, 0};
  const pc::Font no_rows{16, 256, nullptr, 0};
  const std::uint8_t cell[] = {'A', 0x07};
  const render::TextColours& colours = render::standard_text_colours();
  render::Image image;
  for (const render::TextLook& look :
       {render::TextLook{.font = &too_short}, render::TextLook{.font = &too_tall},
        render::TextLook{.font = &odd_count}, render::TextLook{.font = &no_rows},
        render::TextLook{.cell_width = 7}, render::TextLook{.cell_width = 10}}) {
    EXPECT_THROW(render::draw_text(cell, 1, colours, look, image), std::invalid_argument)
        << look.font->height << " rows, " << look.font->count << " glyphs, width " << look.cell_width;
  }
  EXPECT_THROW(render::draw_text(cell, 0, colours, render::TextLook{}, image), std::invalid_argument);

  const std::vector<render::Rgb8> four(4);
  const std::vector<render::Rgb8> too_many(257);
  const render::IndexedCell past[] = {{'A', 1, 4}};
  const render::IndexedCell fine[] = {{'A', 1, 3}};
  EXPECT_THROW(render::draw_cells(past, 1, four, {}, image), std::invalid_argument);
  EXPECT_THROW(render::draw_cells(fine, 1, too_many, {}, image), std::invalid_argument);
  EXPECT_THROW(render::draw_cells(fine, 1, {}, {}, image), std::invalid_argument);
  EXPECT_NO_THROW(render::draw_cells(fine, 1, four, {}, image));
}

// Regression: masks kept by where a font lies would draw a font whose bytes changed (as a program loads
// one into the VGA) with its old glyphs.
TEST(RenderTextLook, AFontWhoseBytesChangeIsDrawnWithItsNewGlyphs) {
  std::vector<std::uint8_t> rows(256 * 8, 0);
  const pc::Font loaded{8, 256, rows.data(), 0};
  const std::uint8_t cell[] = {'A', 0x07};
  render::Image image;
  render::draw_text(cell, 1, render::standard_text_colours(), {.font = &loaded}, image);
  EXPECT_EQ(image.index_at(0, 0), 0);
  rows['A' * 8] = 0xFF;
  render::draw_text(cell, 1, render::standard_text_colours(), {.font = &loaded}, image);
  EXPECT_EQ(image.index_at(0, 0), 7);
  EXPECT_EQ(image.index_at(0, 1), 0);
}

}  // namespace
