// The video BIOS's palette and blink services as a program calls them, seen in what a person sees of the
// text page.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/platform.h"
#include "common/screen_text.h"
#include "pc/machine.h"
#include "render/raster.h"
#include "render/text_cells.h"

namespace {

TEST(VideoBios, TheBlinkBitOffMakesBitSevenABrightBackgroundUntilTheNextModeSet) {
  pc::Machine m;
  common::run_program(m, [] {
    common::set_blink(false);
    common::print_text("\x1b[5;44;37mI$");  // "blinking" white on blue: attribute 0x97
  });
  ASSERT_EQ(m.video().text_page[1], 0x97);
  render::TextCell cell = render::text_cells(m)[0];
  EXPECT_FALSE(cell.blink);
  EXPECT_EQ(cell.background, (render::Rgb8{85, 85, 255})) << "bright blue, colour 9";
  EXPECT_EQ(cell.foreground, (render::Rgb8{170, 170, 170}));

  m.bios_set_mode(pc::mode_text);
  m.video().text_page[1] = 0x97;
  cell = render::text_cells(m)[0];
  EXPECT_TRUE(cell.blink) << "a mode set turns blinking back on";
  EXPECT_EQ(cell.background, (render::Rgb8{0, 0, 170}));
}

TEST(VideoBios, PaletteRegistersRouteTextColoursToOtherDacEntriesUntilTheNextModeSet) {
  pc::Machine m;
  common::run_program(m, [] {
    common::set_palette_register(1, 0x3C);     // blue shows the DAC's bright red
    common::set_palette_register(0x11, 0x05);  // the border
  });
  EXPECT_EQ(render::text_colours(m)[1], (render::Rgb8{255, 85, 85}));
  EXPECT_EQ(m.bios_palette_register(1), 0x3C);
  EXPECT_EQ(m.bios_palette_register(0x11), 0x05);
  m.bios_set_palette_register(3, 0xFF);
  EXPECT_EQ(m.bios_palette_register(3), 0x3F) << "six bits of a DAC index";

  std::array<std::uint8_t, 17> all{};
  for (std::uint8_t i = 0; i < 16; ++i) all[i] = static_cast<std::uint8_t>(15 - i);
  all[16] = 7;
  m.bios_set_palette_registers(all);
  EXPECT_EQ(m.bios_palette_register(0), 15);
  EXPECT_EQ(m.video().overscan, 7);

  m.bios_set_mode(pc::mode_text);
  EXPECT_EQ(m.video().palette_registers, pc::standard_palette_registers);
  EXPECT_EQ(m.video().overscan, 0);
}

// The raster (and so the window, the page and recordings) shows the blink bit as the text cells do.
TEST(VideoBios, TheRasterShowsBitSevenAsABrightBackgroundWithTheBlinkBitOff) {
  pc::Machine m;
  m.bios_set_blink(false);
  m.bios_set_cursor_shape(pc::hidden_cursor_shape);
  m.video().text_page[0] = ' ';
  m.video().text_page[1] = 0x97;
  for (const bool phase : {true, false}) {
    render::Image image;
    render::draw_screen(m, {.blink_on = phase, .cursor_on = false}, image);
    EXPECT_EQ(image.at(4, 8), (render::Rgb8{85, 85, 255})) << "blink phase " << phase;
  }
  m.video().text_page[0] = 'X';
  render::Image on;
  render::Image off;
  render::draw_screen(m, {.blink_on = true, .cursor_on = false}, on);
  render::draw_screen(m, {.blink_on = false, .cursor_on = false}, off);
  EXPECT_EQ(on.pixels, off.pixels) << "nothing blinks";
}

// A font load that is activated changes the text mode's rows: the console wraps and scrolls at the last
// of them, video memory and the raster follow, and a mode set gives back 80x25 in 8x16.
TEST(VideoBios, AnActivatedFontSetsTheRowsTheConsoleTheRasterAndMemoryUse) {
  struct Case {
    std::uint8_t height;
    int rows;
  };
  for (const Case c : {Case{8, 50}, Case{14, 28}, Case{16, 25}}) {
    SCOPED_TRACE(int{c.height});
    pc::Machine m;
    common::run_program(m, [&] {
      common::load_rom_font(c.height, 0, true);
      std::string lines;
      for (int i = 0; i < 60; ++i) lines += "line " + std::to_string(i) + "\r\n";
      lines += "last$";
      m.dos_print({reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size()});
    });
    EXPECT_EQ(m.video().rows, c.rows);
    EXPECT_EQ(m.text_font().height, c.height);
    EXPECT_EQ(m.memory(pc::segment_text).size(), static_cast<std::size_t>(c.rows) * 160);
    EXPECT_EQ(m.video().cursor.row, c.rows - 1) << "the console scrolls at the last row";
    EXPECT_EQ(m.video().text_page[pc::cell_offset(c.rows - 2, 5)], '5') << "line 59 on the row above";
    EXPECT_EQ(render::text_cells(m).size(), static_cast<std::size_t>(c.rows) * 80);
    render::Image image;
    render::draw_screen(m, {}, image);
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, c.rows * c.height);
    m.bios_set_mode(pc::mode_text);
    EXPECT_EQ(m.video().rows, 25);
    EXPECT_EQ(m.text_font().height, 16);
  }
}

// A program's own font, and a second character map shown where attribute bit 3 is set (512 glyphs).
TEST(VideoBios, AProgramsFontAndASecondCharacterMapShowInTheRaster) {
  std::array<std::uint8_t, 10> bar{};  // a glyph of 10 rows: a full row on top, the rest empty
  bar[0] = 0xFF;
  std::array<std::uint8_t, 10> post{};  // a single column at the left
  post.fill(0x80);
  pc::Machine m;
  m.bios_set_cursor_shape(pc::hidden_cursor_shape);
  common::run_program(m, [&] {
    common::load_font(bar, 10, 'A', 0, true);    // map 0: 'A' is the bar, in 10-row characters
    common::load_font(post, 10, 'A', 1, false);  // map 1: 'A' is the post
    common::select_character_maps(0x04);         // map A (bit 3 set) is 1, map B is 0
    common::hide_cursor();
  });
  EXPECT_EQ(m.video().rows, 40);
  m.video().text_page[0] = 'A';
  m.video().text_page[1] = 0x07;  // bit 3 clear: map 0
  m.video().text_page[2] = 'A';
  m.video().text_page[3] = 0x0F;  // bit 3 set: map 1
  render::Image image;
  render::draw_screen(m, {}, image);
  ASSERT_EQ(image.height, 400);
  const auto lit = [&](int x, int y) { return image.at(x, y) != render::Rgb8{0, 0, 0}; };
  EXPECT_TRUE(lit(4, 0) && !lit(4, 5) && !lit(0, 5)) << "the bar";
  EXPECT_TRUE(lit(9, 5) && !lit(13, 0) && lit(9, 0)) << "the post";
  EXPECT_EQ(m.text_font().count, 512);
  m.bios_select_character_maps(0);
  EXPECT_EQ(m.text_font().count, 256);
}

}  // namespace
