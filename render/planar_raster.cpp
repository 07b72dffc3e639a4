#include "render/planar_raster.h"

#include <algorithm>

namespace render {

std::array<Rgb8, 16> planar_colours(const pc::Machine& machine) {
  std::array<Rgb8, 16> colours{};
  const DacColours dac = dac_colours(machine.dac());
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = dac[machine.video().palette_registers[i]];
  return colours;
}

namespace {
void draw_lines(const pc::Machine& machine, int height, Image& out) {
  const int lines = pc::planar_height(machine.video().mode);
  out.resize(pc::planar_width, height);
  const auto colours = planar_colours(machine);
  out.palette.assign(colours.begin(), colours.end());
  const pc::Planes& planes = machine.planes();
  for (int y = 0; y < height; ++y) {
    const std::size_t line = static_cast<std::size_t>(y * lines / height) * pc::planar_line_bytes;
    std::uint8_t* row = &out.index_at(0, y);
    for (int x = 0; x < pc::planar_width; ++x) row[x] = planes.pixel(line, x);
  }
}
}  // namespace

void draw_planar_native(const pc::Machine& machine, Image& out) {
  draw_lines(machine, pc::planar_height(machine.video().mode), out);
}

void draw_planar_shown(const pc::Machine& machine, Image& out) {
  draw_lines(machine, 480, out);
}

void reduce_planar(const pc::Machine& machine, std::span<std::uint8_t, pc::frame_buffer_bytes> out) {
  Image native;
  draw_planar_native(machine, native);
  std::array<std::size_t, 16> everywhere{};
  for (const std::uint8_t p : native.pixels) ++everywhere[p & 15];
  const auto background =
      static_cast<std::uint8_t>(std::max_element(everywhere.begin(), everywhere.end()) - everywhere.begin());
  for (int y = 0; y < pc::graphics_height; ++y) {
    const int first = y * native.height / pc::graphics_height;
    const int last = std::max(first, (y + 1) * native.height / pc::graphics_height - 1);
    for (int x = 0; x < pc::graphics_width; ++x) {
      std::array<int, 16> counts{};
      for (int sy = first; sy <= last; ++sy) {
        ++counts[native.index_at(2 * x, sy) & 15];
        ++counts[native.index_at(2 * x + 1, sy) & 15];
      }
      std::uint8_t shown = background;
      int most = 0;
      for (int c = 0; c < 16; ++c) {
        if (c != background && counts[c] > most) {
          most = counts[c];
          shown = static_cast<std::uint8_t>(c);
        }
      }
      out[static_cast<std::size_t>(y * pc::graphics_width + x)] = shown;
    }
  }
}

}  // namespace render
