#include "hosts/terminal/picture.h"

#include <algorithm>
#include <cstring>

namespace hosts::terminal {

// In units where a VGA pixel is `width` (or `height`) long and a scaled pixel 320 (or 200): each
// scaled pixel's area is exactly the sum of the parts of the VGA's pixels it covers.
void scale_picture(const FramePixels& pixels, const render::DacColours& colours, int width, int height,
                   int first_row, int end_row, std::uint8_t* out) {
  constexpr int sw = pc::graphics_width;
  constexpr int sh = pc::graphics_height;
  constexpr std::uint32_t whole = sw * sh;
  for (int ty = first_row; ty < end_row; ++ty) {
    const int y0 = ty * sh;
    const int y1 = y0 + sh;
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * sw;
      const int x1 = x0 + sw;
      std::uint32_t r = 0, g = 0, b = 0;
      for (int sy = y0 / height; sy * height < y1; ++sy) {
        const auto wy =
            static_cast<std::uint32_t>(std::min(y1, (sy + 1) * height) - std::max(y0, sy * height));
        const std::uint8_t* row = &pixels[static_cast<std::size_t>(sy * sw)];
        for (int sx = x0 / width; sx * width < x1; ++sx) {
          const auto w =
              wy * static_cast<std::uint32_t>(std::min(x1, (sx + 1) * width) - std::max(x0, sx * width));
          const render::Rgb8 c = colours[row[sx]];
          r += w * c.r;
          g += w * c.g;
          b += w * c.b;
        }
      }
      *out++ = static_cast<std::uint8_t>((r + whole / 2) / whole);
      *out++ = static_cast<std::uint8_t>((g + whole / 2) / whole);
      *out++ = static_cast<std::uint8_t>((b + whole / 2) / whole);
      *out++ = 0xFF;
    }
  }
}

std::vector<PixelBox> changed_boxes(const FramePixels& before, const FramePixels& now, std::size_t most) {
  constexpr int w = pc::graphics_width;
  const auto row_changed = [&](int y) {
    return std::memcmp(&before[static_cast<std::size_t>(y * w)], &now[static_cast<std::size_t>(y * w)], w) !=
           0;
  };
  std::vector<PixelBox> boxes;
  for (int y = 0; y < pc::graphics_height;) {
    if (!row_changed(y)) {
      ++y;
      continue;
    }
    int end = y;
    std::array<bool, pc::graphics_width> columns{};
    for (; end < pc::graphics_height && row_changed(end); ++end) {
      for (int x = 0; x < w; ++x) {
        const auto at = static_cast<std::size_t>(end * w + x);
        columns[static_cast<std::size_t>(x)] = columns[static_cast<std::size_t>(x)] || before[at] != now[at];
      }
    }
    for (int x = 0; x < w;) {
      if (!columns[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      int x_end = x;
      while (x_end < w && columns[static_cast<std::size_t>(x_end)]) ++x_end;
      boxes.push_back({x, y, x_end - x, end - y});
      x = x_end;
    }
    y = end;
  }
  if (boxes.size() > most) {
    PixelBox all = boxes.front();
    int right = 0, bottom = 0;
    for (const PixelBox& b : boxes) {
      all.x = std::min(all.x, b.x);
      all.y = std::min(all.y, b.y);
      right = std::max(right, b.x + b.width);
      bottom = std::max(bottom, b.y + b.height);
    }
    all.width = right - all.x;
    all.height = bottom - all.y;
    boxes.assign(1, all);
  }
  return boxes;
}

}  // namespace hosts::terminal
