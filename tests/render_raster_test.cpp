#include <gtest/gtest.h>

#include "render/raster.h"

namespace {

// One cell in white on black, drawn alone.
render::Image one_cell(std::uint8_t glyph, std::uint8_t attribute = 0x0F) {
  pc::Machine machine;
  const std::array<std::uint8_t, 2> cell = {glyph, attribute};
  render::Image image;
  render::draw_text(cell, 1, render::text_colours(machine), true, image);
  return image;
}

TEST(RenderRaster, NinthColumnRepeatsTheEighthOnlyForTheLineDrawingGlyphs) {
  const render::Rgb8 black{};
  for (int g = 0; g < 256; ++g) {
    const render::Image image = one_cell(static_cast<std::uint8_t>(g));
    ASSERT_EQ(image.width, 9);
    ASSERT_EQ(image.height, 16);
    const bool carries = g >= 0xC0 && g <= 0xDF;
    for (int y = 0; y < 16; ++y) {
      const render::Rgb8 expected = carries ? image.at(7, y) : black;
      EXPECT_EQ(image.at(8, y), expected) << "glyph " << g << " row " << y;
    }
  }
}

TEST(RenderRaster, TextColoursComeFromTheDacThroughThePaletteRegisters) {
  pc::Machine machine;
  machine.video().text_page[0] = 0xDB;
  machine.video().text_page[1] = 0x16;  // brown on blue
  machine.video().text_page[2] = ' ';
  machine.video().text_page[3] = 0x9E;  // blinking yellow on blue
  render::Image image;
  render::draw_screen(machine, {}, image);
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(image.at(0, 0), (render::Rgb8{170, 85, 0}));  // colour 6 goes to DAC 0x14, not to dark yellow
  EXPECT_EQ(image.at(9, 0), (render::Rgb8{0, 0, 170}));

  // A fade reaches the pixels: the DAC entry behind colour 1 changes, and so does the background.
  machine.dac().set_entry(1, {0, 0, 21});
  render::draw_screen(machine, {}, image);
  EXPECT_EQ(image.at(9, 0), (render::Rgb8{0, 0, 85}));
}

TEST(RenderRaster, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  const auto on = one_cell(0xDB, 0x9E);
  pc::Machine machine;
  const std::array<std::uint8_t, 2> cell = {0xDB, 0x9E};
  render::Image off;
  render::draw_text(cell, 1, render::text_colours(machine), false, off);
  EXPECT_EQ(on.at(3, 3), (render::Rgb8{255, 255, 85}));
  EXPECT_EQ(off.at(3, 3), (render::Rgb8{0, 0, 170}));
}

TEST(RenderRaster, CursorIsAnUnderlineInTheCellsForegroundWhenVisible) {
  pc::Machine machine;
  machine.video().text_page[pc::cell_offset(3, 5) + 1] = 0x0C;  // bright red on black
  machine.bios_set_cursor_position(3, 5);
  render::Image image;
  render::draw_screen(machine, {}, image);
  for (int line = 0; line < 16; ++line) {
    const bool underline = line == 13 || line == 14;
    const render::Rgb8 expected = underline ? render::Rgb8{255, 85, 85} : render::Rgb8{};
    EXPECT_EQ(image.at(5 * 9 + 4, 3 * 16 + line), expected) << "line " << line;
  }
  machine.bios_set_cursor_shape(pc::hidden_cursor_shape);
  render::draw_screen(machine, {}, image);
  EXPECT_EQ(image.at(5 * 9 + 4, 3 * 16 + 13), render::Rgb8{});
}

TEST(RenderRaster, Mode13IsShownAt4To3) {
  pc::Machine machine;
  machine.bios_set_mode(pc::mode_graphics);
  // Each frame-buffer row in its own colour, and a one-pixel column marker at x = 1.
  for (std::size_t i = 0; i < 200; ++i)
    machine.dac().set_entry(i, {static_cast<std::uint8_t>(i & 63), static_cast<std::uint8_t>(i >> 6), 0});
  machine.dac().set_entry(255, {63, 63, 63});
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) machine.video().frame_buffer[y * 320 + x] = static_cast<std::uint8_t>(y);
    machine.video().frame_buffer[y * 320 + 1] = 255;
  }
  render::Image image;
  render::draw_screen(machine, {}, image);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  EXPECT_EQ(image.width * 3, image.height * 4);

  // Every source row appears, in order, two or three image rows high; every pixel two wide.
  std::vector<int> heights(200, 0);
  for (int y = 0; y < 480; ++y) {
    const render::Rgb8 p = image.at(100, y);
    const int row = ((p.g >> 2) << 6) | (p.r >> 2);  // the six-bit components give the index back
    ASSERT_LT(row, 200);
    ++heights[static_cast<std::size_t>(row)];
  }
  for (int row = 0; row < 200; ++row) EXPECT_TRUE(heights[row] == 2 || heights[row] == 3) << "row " << row;
  EXPECT_EQ(image.at(2, 0), (render::Rgb8{255, 255, 255}));
  EXPECT_EQ(image.at(3, 0), (render::Rgb8{255, 255, 255}));
  EXPECT_NE(image.at(1, 0), (render::Rgb8{255, 255, 255}));
  EXPECT_NE(image.at(4, 0), (render::Rgb8{255, 255, 255}));
}

}  // namespace
