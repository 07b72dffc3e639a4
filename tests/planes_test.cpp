#include "pc/planes.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "render/planar_raster.h"
#include "render/raster.h"

namespace {

void graphics(pc::Machine& m, std::uint8_t index, std::uint8_t value) {
  m.out(pc::port_graphics_index, index);
  m.out(pc::port_graphics_data, value);
}
void map_mask(pc::Machine& m, std::uint8_t planes) {
  m.out(pc::port_sequencer_index, pc::sequencer_map_mask);
  m.out(pc::port_sequencer_data, planes);
}

// The colours of the first eight pixels of line 0, as the raster shows them.
std::vector<int> first_byte(const pc::Machine& m) {
  render::Image image;
  render::draw_native(m, {}, image);
  std::vector<int> out;
  for (int x = 0; x < 8; ++x) out.push_back(image.index_at(x, 0));
  return out;
}

// Each write mode over a byte whose pixels were colours 1 (left half) and 6 (right half) before it:
// the registers set, the byte stored after a load (which fills the latches), the pixels read back.
TEST(Planes, EachWriteModeAsTheRasterShowsIt) {
  struct Case {
    const char* what;
    int write_mode;
    std::uint8_t set_reset, enable, rotate_function, bit_mask, map, value;
    std::vector<int> pixels;
  };
  const std::vector<Case> cases = {
      {"mode 0: the byte into every plane", 0, 0, 0, 0x00, 0xFF, 0x0F, 0xF0, {15, 15, 15, 15, 0, 0, 0, 0}},
      {"mode 0: the map mask keeps planes 1-3", 0, 0, 0, 0x00, 0xFF, 0x01, 0xFF, {1, 1, 1, 1, 7, 7, 7, 7}},
      {"mode 0: the bit mask keeps the latches", 0, 0, 0, 0x00, 0x0F, 0x0F, 0x00, {1, 1, 1, 1, 0, 0, 0, 0}},
      {"mode 0: set/reset where enabled",
       0,
       0x0C,
       0x0F,
       0x00,
       0xFF,
       0x0F,
       0x55,
       {12, 12, 12, 12, 12, 12, 12, 12}},
      {"mode 0: set/reset in plane 3 only", 0, 0x08, 0x08, 0x00, 0xFF, 0x0F, 0x00, {8, 8, 8, 8, 8, 8, 8, 8}},
      {"mode 0: rotated right by 4", 0, 0, 0, 0x04, 0xFF, 0x0F, 0x0F, {15, 15, 15, 15, 0, 0, 0, 0}},
      {"mode 0: XOR with the latches", 0, 0, 0, 0x18, 0xFF, 0x0F, 0xFF, {14, 14, 14, 14, 9, 9, 9, 9}},
      {"mode 0: AND with the latches", 0, 0, 0, 0x08, 0xFF, 0x0F, 0x3C, {0, 0, 1, 1, 6, 6, 0, 0}},
      {"mode 0: OR with the latches", 0, 0, 0, 0x10, 0xFF, 0x0F, 0x81, {15, 1, 1, 1, 6, 6, 6, 15}},
      {"mode 1: the latches copied", 1, 0, 0, 0x00, 0x00, 0x0F, 0x00, {1, 1, 1, 1, 6, 6, 6, 6}},
      {"mode 2: a colour through the bit mask", 2, 0, 0, 0x00, 0x18, 0x0F, 0x0A, {1, 1, 1, 10, 10, 6, 6, 6}},
      {"mode 2: a colour XOR the latches", 2, 0, 0, 0x18, 0xFF, 0x0F, 0x07, {6, 6, 6, 6, 1, 1, 1, 1}},
      {"mode 3: set/reset where the byte and mask let it",
       3,
       0x05,
       0,
       0x00,
       0xF0,
       0x0F,
       0x3C,
       {1, 1, 5, 5, 6, 6, 6, 6}},
      {"mode 3: the byte rotated first", 3, 0x0E, 0, 0x01, 0xFF, 0x0F, 0x01, {14, 1, 1, 1, 6, 6, 6, 6}},
  };
  for (const Case& c : cases) {
    pc::Machine m;
    m.bios_set_mode(pc::mode_ega_graphics);
    // Colour 1 on the left half, 6 on the right: plane 0 0xF0, planes 1 and 2 0x0F.
    map_mask(m, 0x01);
    m.store(pc::segment_graphics, 0, 0xF0);
    map_mask(m, 0x06);
    m.store(pc::segment_graphics, 0, 0x0F);
    map_mask(m, c.map);
    graphics(m, pc::graphics_set_reset, c.set_reset);
    graphics(m, pc::graphics_enable_set_reset, c.enable);
    graphics(m, pc::graphics_data_rotate, c.rotate_function);
    graphics(m, pc::graphics_bit_mask, c.bit_mask);
    graphics(m, pc::graphics_mode, static_cast<std::uint8_t>(c.write_mode));
    m.load(pc::segment_graphics, 0);
    m.store(pc::segment_graphics, c.write_mode == 1 ? 1 : 0, c.value);
    std::vector<int> shown = first_byte(m);
    if (c.write_mode == 1) {  // the copy went to the next byte
      render::Image image;
      render::draw_native(m, {}, image);
      for (int x = 0; x < 8; ++x) shown[static_cast<std::size_t>(x)] = image.index_at(8 + x, 0);
    }
    EXPECT_EQ(shown, c.pixels) << c.what;
  }
}

TEST(Planes, ReadModesGiveAPlaneOrTheMatchesOfAColour) {
  pc::Machine m;
  m.bios_set_mode(pc::mode_vga_graphics);
  graphics(m, pc::graphics_mode, 2);
  for (int x = 0; x < 8; ++x) {  // colours 0, 3, 5, 3, 9, 3, 15, 3
    static constexpr std::uint8_t colours[8] = {0, 3, 5, 3, 9, 3, 15, 3};
    graphics(m, pc::graphics_bit_mask, static_cast<std::uint8_t>(0x80 >> x));
    m.load(pc::segment_graphics, 0);
    m.store(pc::segment_graphics, 0, colours[x]);
  }
  EXPECT_EQ(first_byte(m), (std::vector<int>{0, 3, 5, 3, 9, 3, 15, 3}));
  graphics(m, pc::graphics_mode, 0);
  for (const auto& [plane, bits] :
       std::vector<std::pair<int, int>>{{0, 0x7F}, {1, 0x57}, {2, 0x22}, {3, 0x0A}}) {
    graphics(m, pc::graphics_read_map_select, static_cast<std::uint8_t>(plane));
    EXPECT_EQ(m.load(pc::segment_graphics, 0), bits) << "plane " << plane;
  }
  graphics(m, pc::graphics_mode, 0x08);
  graphics(m, pc::graphics_colour_compare, 3);
  EXPECT_EQ(m.load(pc::segment_graphics, 0), 0x55);
  graphics(m, pc::graphics_colour_dont_care, 0x03);  // only planes 0 and 1: 3, 15 and 3s match
  EXPECT_EQ(m.load(pc::segment_graphics, 0), 0x57);
}

TEST(Planes, TheModesSizesAndColoursAsShown) {
  struct Case {
    std::uint8_t mode;
    int native_height;
  };
  for (const Case c : {Case{pc::mode_ega_graphics, 350}, Case{pc::mode_vga_graphics, 480}}) {
    pc::Machine m;
    m.bios_set_mode(c.mode);
    // The last line's last pixel, white; colour 6 through its palette register is the EGA's brown.
    const std::size_t last = static_cast<std::size_t>(c.native_height) * pc::planar_line_bytes - 1;
    m.store(pc::segment_graphics, last, 0x01);
    render::Image native;
    render::draw_native(m, {}, native);
    EXPECT_EQ(native.width, 640);
    EXPECT_EQ(native.height, c.native_height);
    EXPECT_EQ(native.index_at(639, c.native_height - 1), 15);
    EXPECT_EQ(native.index_at(638, c.native_height - 1), 0);
    render::Image shown;
    render::draw_screen(m, {}, shown);
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);  // 4:3 either way
    EXPECT_EQ(shown.index_at(639, 479), 15);
    EXPECT_EQ(shown.palette[6], (render::Rgb8{0xAA, 0x55, 0x00}));
    m.bios_set_palette_register(6, 0x3F);
    EXPECT_EQ(render::planar_colours(m)[6], (render::Rgb8{0xFF, 0xFF, 0xFF}));
  }
}

TEST(Planes, AReducedPictureKeepsALineOnePixelThin) {
  pc::Machine m;
  m.bios_set_mode(pc::mode_ega_graphics);
  graphics(m, pc::graphics_set_reset, 14);
  graphics(m, pc::graphics_enable_set_reset, 0x0F);
  for (std::size_t b = 0; b < pc::planar_line_bytes; ++b) m.store(pc::segment_graphics, 101 * 80 + b, 0);
  std::vector<std::uint8_t> frame(pc::frame_buffer_bytes);
  render::reduce_planar(m, std::span<std::uint8_t, pc::frame_buffer_bytes>(frame.data(), frame.size()));
  int yellow_rows = 0;
  for (int y = 0; y < pc::graphics_height; ++y)
    yellow_rows += frame[static_cast<std::size_t>(y * 320 + 10)] == 14;
  EXPECT_EQ(yellow_rows, 1);
}

}  // namespace
