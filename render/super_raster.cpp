#include "render/super_raster.h"

#include <algorithm>
#include <array>

namespace render {

void draw_super(const pc::Machine& machine, Image& out) {
  const auto frame = machine.super_memory().frame();
  out.width = pc::vbe::width;
  out.height = pc::vbe::height;
  out.pixels.assign(frame.begin(), frame.end());
  const DacColours colours = dac_colours(machine.dac());
  out.palette.assign(colours.begin(), colours.end());
}

void reduce_super(const pc::Machine& machine, std::span<std::uint8_t, pc::frame_buffer_bytes> out) {
  const auto frame = machine.super_memory().frame();
  std::array<std::size_t, 256> everywhere{};
  for (const std::uint8_t p : frame) ++everywhere[p];
  const auto background =
      static_cast<std::uint8_t>(std::max_element(everywhere.begin(), everywhere.end()) - everywhere.begin());
  constexpr int w = pc::vbe::width;
  for (int y = 0; y < pc::graphics_height; ++y) {
    const std::uint8_t* top = &frame[static_cast<std::size_t>(2 * y * w)];
    const std::uint8_t* bottom = top + w;
    for (int x = 0; x < pc::graphics_width; ++x) {
      const std::array<std::uint8_t, 4> four = {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]};
      std::uint8_t shown = background;
      int most = 0;
      for (std::size_t i = 0; i < four.size(); ++i) {
        if (four[i] == background) continue;
        const auto n = static_cast<int>(std::count(four.begin(), four.end(), four[i]));
        if (n > most) {
          most = n;
          shown = four[i];
        }
      }
      out[static_cast<std::size_t>(y * pc::graphics_width + x)] = shown;
    }
  }
}

}  // namespace render
