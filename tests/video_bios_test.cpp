// The video BIOS's palette and blink services as a program calls them, seen in what a person sees of the
// text page.
#include <gtest/gtest.h>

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

}  // namespace
