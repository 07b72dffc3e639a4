#include "hosts/terminal/sixel.h"

#include <array>
#include <bitset>
#include <vector>

namespace hosts::terminal {

namespace {

void append_run(std::string& out, char c, int n) {
  if (n > 3) {
    out += '!';
    out += std::to_string(n);
    out += c;
  } else {
    out.append(static_cast<std::size_t>(n), c);
  }
}

}  // namespace

std::string sixel_image(const ImagePixels& pixels, const render::DacColours& colours, PictureArea area,
                        int cell_width, int cell_height, CellBox box) {
  const int whole_width = area.columns * cell_width;
  const int height = area.rows * cell_height;
  const int top = box.first_row * cell_height;
  const int bottom = box.end_row * cell_height;
  const int left = box.first_column * cell_width;
  const int width = (box.end_column - box.first_column) * cell_width;
  // The VGA pixel under the centre of each of the terminal's.
  std::vector<int> column_of(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    column_of[static_cast<std::size_t>(x)] = (2 * (left + x) + 1) * pixels.width / (2 * whole_width);
  const auto row_of = [&](int y) { return (2 * y + 1) * pixels.height / (2 * height); };

  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(bottom - top);
  std::bitset<256> used;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* row = pixels.row(row_of(y));
    for (int x = 0; x < width; ++x) used.set(row[column_of[static_cast<std::size_t>(x)]]);
  }
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (!used.test(i)) continue;
    const render::Rgb8 c = colours[i];
    const auto percent = [](std::uint8_t v) { return std::to_string((v * 100 + 127) / 255); };
    out += '#' + std::to_string(i) + ";2;" + percent(c.r) + ';' + percent(c.g) + ';' + percent(c.b);
  }
  // Six pixel rows at a time: for each colour in them, the sixels of its pixels across.
  std::vector<std::array<std::uint8_t, 6>> indices(static_cast<std::size_t>(width));
  std::vector<std::vector<std::uint8_t>> bits(256);
  for (int y = top; y < bottom; y += 6) {
    std::bitset<256> here;
    const int rows = std::min(6, bottom - y);
    for (int k = 0; k < rows; ++k) {
      const std::uint8_t* row = pixels.row(row_of(y + k));
      for (int x = 0; x < width; ++x) {
        const std::uint8_t index = row[column_of[static_cast<std::size_t>(x)]];
        auto& b = bits[index];
        if (!here.test(index)) {
          here.set(index);
          b.assign(static_cast<std::size_t>(width), 0);
        }
        b[static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1u << k);
      }
    }
    bool first_colour = true;
    for (std::size_t i = 0; i < here.size(); ++i) {
      if (!here.test(i)) continue;
      if (!first_colour) out += '$';  // back to the band's start for the next colour
      first_colour = false;
      out += '#' + std::to_string(i);
      const auto& b = bits[i];
      int end = width;
      while (end > 0 && b[static_cast<std::size_t>(end - 1)] == 0) --end;
      for (int x = 0; x < end;) {
        int n = 1;
        while (x + n < end && b[static_cast<std::size_t>(x + n)] == b[static_cast<std::size_t>(x)]) ++n;
        append_run(out, static_cast<char>('?' + b[static_cast<std::size_t>(x)]), n);
        x += n;
      }
    }
    if (y + 6 < bottom) out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace hosts::terminal
