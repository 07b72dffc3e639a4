// The video BIOS's palette and blink services as a program calls them, seen in what a person sees of the
// text page.
#include <gtest/gtest.h>

#include "common/platform.h"
#include "common/screen_text.h"
#include "pc/machine.h"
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

}  // namespace
