// The VGA's 40-column text mode (0x01), the sequencer's 8-dot cells and the CRT controller's doubled
// scan lines: the machine's state through the BIOS and the ports, and the raster's picture of them.
#include <gtest/gtest.h>

#include <array>

#include "pc/fonts.h"
#include "pc/machine.h"
#include "render/raster.h"

namespace {

void write_register(pc::Machine& m, std::uint16_t index_port, std::uint8_t index, std::uint8_t value) {
  m.out(index_port, index);
  m.out(static_cast<std::uint16_t>(index_port + 1), value);
}

TEST(FortyColumns, TheModeSetGivesFortyColumnsAndTheConsoleWrapsThere) {
  pc::Machine m;
  m.bios_set_mode(pc::mode_text_40);
  EXPECT_EQ(m.video().mode, pc::mode_text_40);
  EXPECT_EQ(m.video().columns, 40);
  EXPECT_EQ(m.video().rows, 25);
  EXPECT_EQ(m.video().text_bytes(), 2000u);
  const std::string text(41, 'x');
  m.dos_print({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  EXPECT_EQ(m.video().cursor.row, 1);  // the 41st wrapped onto the second row
  EXPECT_EQ(m.video().cursor.column, 1);
  EXPECT_EQ(m.video().text_page[m.video().cell_at(1, 0)], 'x');
  m.bios_set_mode(pc::mode_text);
  EXPECT_EQ(m.video().columns, 80);
}

TEST(FortyColumns, TheClockingModeAndTheMaximumScanLineThroughTheirPorts) {
  struct Case {
    const char* what;
    bool eight_dots;
    bool doubled;
    int rows;  // with the 8x8 font loaded
  };
  const Case cases[] = {
      {"9-dot cells, single lines: 50 rows", false, false, 50},
      {"8-dot cells", true, false, 50},
      {"each line twice: 25 rows of 8x8", true, true, 25},
  };
  for (const Case& c : cases) {
    pc::Machine m;
    m.bios_set_mode(pc::mode_text_40);
    m.bios_load_rom_font(8, 0, true);
    write_register(m, pc::port_sequencer_index, pc::sequencer_clocking_mode, c.eight_dots ? 0x01 : 0x00);
    write_register(m, pc::port_crtc_index, pc::crtc_maximum_scan_line, c.doubled ? 0x87 : 0x07);
    EXPECT_EQ(m.video().eight_dots, c.eight_dots) << c.what;
    EXPECT_EQ(m.video().double_scan, c.doubled) << c.what;
    EXPECT_EQ(m.video().rows, c.rows) << c.what;
    m.out(pc::port_crtc_index, pc::crtc_maximum_scan_line);
    EXPECT_EQ(m.in(pc::port_crtc_data), (c.doubled ? 0x80 : 0) | 7) << c.what;  // the font's 8 lines less one
    m.out(pc::port_sequencer_index, pc::sequencer_clocking_mode);
    EXPECT_EQ(m.in(pc::port_sequencer_data)&1, c.eight_dots ? 1 : 0) << c.what;
  }
  pc::Machine m;  // a mode set clears both
  write_register(m, pc::port_sequencer_index, pc::sequencer_clocking_mode, 0x01);
  write_register(m, pc::port_crtc_index, pc::crtc_maximum_scan_line, 0x8F);
  m.bios_set_mode(pc::mode_text_40);
  EXPECT_FALSE(m.video().eight_dots);
  EXPECT_FALSE(m.video().double_scan);
}

// Each pixel of the 40-column mode is two wide; a doubled scan line two high.
TEST(FortyColumns, TheRasterDrawsEachPixelTwiceAcrossAndEachDoubledLineTwice) {
  struct Case {
    const char* what;
    bool eight_dots_doubled;
    int width;
    int height;
    int cell_width;   // on the picture
    int line_height;  // of one of the font's lines
  };
  const Case cases[] = {
      {"9x16 cells, as the mode set leaves it", false, 720, 400, 18, 1},
      {"8x8 cells, each line twice", true, 640, 400, 16, 2},
  };
  for (const Case& c : cases) {
    pc::Machine m;
    m.bios_set_mode(pc::mode_text_40);
    m.bios_set_cursor_shape(pc::hidden_cursor_shape);
    if (c.eight_dots_doubled) {
      m.bios_load_rom_font(8, 0, true);
      m.bios_set_cursor_shape(pc::hidden_cursor_shape);
      write_register(m, pc::port_sequencer_index, pc::sequencer_clocking_mode, 0x01);
      write_register(m, pc::port_crtc_index, pc::crtc_maximum_scan_line, 0x87);
    }
    // A solid block (0xDB) in white at row 1, column 2; everything else blank on black.
    m.video().text_page[m.video().cell_at(1, 2)] = 0xDB;
    m.video().text_page[m.video().cell_at(1, 2) + 1] = 0x0F;
    render::Image image;
    render::draw_screen(m, {}, image);
    ASSERT_EQ(image.width, c.width) << c.what;
    ASSERT_EQ(image.height, c.height) << c.what;
    const int font_lines = m.video().font_height;
    const int top = font_lines * c.line_height;  // row 1
    const int left = 2 * c.cell_width;
    EXPECT_EQ(image.index_at(left, top), 0x0F) << c.what;
    EXPECT_EQ(image.index_at(left + 15, top + font_lines * c.line_height - 1), 0x0F) << c.what;
    EXPECT_EQ(image.index_at(left - 1, top), 0x00) << c.what;
    EXPECT_EQ(image.index_at(left, top - 1), 0x00) << c.what;
  }
}

}  // namespace
