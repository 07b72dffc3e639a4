#include "hosts/terminal/picture.h"

#include <algorithm>
#include <cstring>

namespace hosts::terminal {

ScaleTaps::ScaleTaps(int source, int length) {
  for (int t = 0; t < length; ++t) {
    const int from = t * source;
    const int to = from + source;
    first.push_back(from / length);
    start.push_back(weights.size());
    for (int s = from / length; s * length < to; ++s) {
      weights.push_back(
          static_cast<std::uint32_t>(std::min(to, (s + 1) * length) - std::max(from, s * length)));
    }
  }
  start.push_back(weights.size());
}

// Across first, then down: the same sums of products as over each scaled pixel's area at once.
void scale_picture(const FramePixels& pixels, const render::DacColours& colours, int width, int height,
                   PixelBox part, std::uint8_t* image) {
  scale_picture(pixels, colours, ScaleTaps(pc::graphics_width, width), ScaleTaps(pc::graphics_height, height),
                part, image);
}

void scale_picture(const FramePixels& pixels, const render::DacColours& colours, const ScaleTaps& across,
                   const ScaleTaps& down, PixelBox part, std::uint8_t* image) {
  const int width = static_cast<int>(across.first.size());
  const int first_row = part.y;
  const int end_row = part.y + part.height;
  const int first_column = part.x;
  const int end_column = part.x + part.width;
  constexpr int sw = pc::graphics_width;
  constexpr int sh = pc::graphics_height;
  constexpr std::uint32_t whole = sw * sh;
  const int top = down.first[static_cast<std::size_t>(first_row)];
  const int bottom = down.first[static_cast<std::size_t>(end_row - 1)] +
                     static_cast<int>(down.start[static_cast<std::size_t>(end_row)] -
                                      down.start[static_cast<std::size_t>(end_row - 1)]);
  // Each VGA row that the rows asked for stand on, scaled across the columns asked for.
  const int columns = end_column - first_column;
  std::vector<std::uint32_t> rows(static_cast<std::size_t>((bottom - top) * columns * 3));
  for (int sy = top; sy < bottom; ++sy) {
    const std::uint8_t* row = &pixels[static_cast<std::size_t>(sy * sw)];
    std::uint32_t* o = &rows[static_cast<std::size_t>((sy - top) * columns * 3)];
    for (int tx = first_column; tx < end_column; ++tx) {
      std::uint32_t r = 0, g = 0, b = 0;
      const auto t = static_cast<std::size_t>(tx);
      int sx = across.first[t];
      for (std::size_t k = across.start[t]; k < across.start[t + 1]; ++k, ++sx) {
        const render::Rgb8 c = colours[row[sx]];
        const std::uint32_t w = across.weights[k];
        r += w * c.r;
        g += w * c.g;
        b += w * c.b;
      }
      *o++ = r;
      *o++ = g;
      *o++ = b;
    }
  }
  for (int ty = first_row; ty < end_row; ++ty) {
    const auto t = static_cast<std::size_t>(ty);
    std::uint8_t* out = &image[static_cast<std::size_t>((ty * width + first_column) * 4)];
    for (int tx = 0; tx < columns * 3; tx += 3) {
      std::array<std::uint32_t, 3> sum{};
      int sy = down.first[t];
      for (std::size_t k = down.start[t]; k < down.start[t + 1]; ++k, ++sy) {
        const std::uint32_t* in = &rows[static_cast<std::size_t>((sy - top) * columns * 3 + tx)];
        for (std::size_t c = 0; c < 3; ++c) sum[c] += down.weights[k] * in[c];
      }
      for (const std::uint32_t v : sum) *out++ = static_cast<std::uint8_t>((v + whole / 2) / whole);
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

std::vector<CellBox> marked_boxes(const std::vector<bool>& marked, int columns) {
  const int rows = columns > 0 ? static_cast<int>(marked.size()) / columns : 0;
  std::vector<CellBox> boxes;
  std::vector<CellBox> open;  // the last row's runs, still growing
  for (int r = 0; r < rows; ++r) {
    std::vector<CellBox> runs;
    const auto row = marked.begin() + r * columns;
    for (int c = 0; c < columns;) {
      if (!row[c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < columns && row[end]) ++end;
      runs.push_back({r, r + 1, c, end});
      c = end;
    }
    const bool same = std::equal(runs.begin(), runs.end(), open.begin(), open.end(),
                                 [](const CellBox& a, const CellBox& b) {
                                   return a.first_column == b.first_column && a.end_column == b.end_column;
                                 });
    if (same) {
      for (CellBox& b : open) b.end_row = r + 1;
      continue;
    }
    boxes.insert(boxes.end(), open.begin(), open.end());
    open = std::move(runs);
  }
  boxes.insert(boxes.end(), open.begin(), open.end());
  return boxes;
}

}  // namespace hosts::terminal
