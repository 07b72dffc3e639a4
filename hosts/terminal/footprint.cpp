/*
 * Works out which VGA pixels each cell is scaled from and with what weight, then uses those
 * weights to average colours and measure palette changes without scaling again. resize() lays out
 * the footprints and must come first; choose() then records one cell's cover and present colours,
 * which means() and drift() read. The three per-pixel arrays share one index: a cell's entries
 * start at its footprint's `at` and run row by row. A VGA pixel under two cells has an entry in
 * each.
 */
#include "hosts/terminal/footprint.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace hosts::terminal {

namespace {

// The VGA pixels under scaled pixels [first, first + cell) along an axis: the first and how many.
std::pair<int, int> span_of(const ScaleTaps& taps, int first, int count) {
  // The end comes from the last scaled pixel's taps: if they start at VGA pixel 10 and number 2,
  // the end is 12, and with a start of 9 the span is 3. This relies on `first` not falling along
  // the axis.
  const auto last = static_cast<std::size_t>(first + count - 1);
  const int end = taps.first[last] + static_cast<int>(taps.start[last + 1] - taps.start[last]);
  const int start = taps.first[static_cast<std::size_t>(first)];
  return {start, end - start};
}

// Adds each VGA pixel's share of the cell's scaled pixels that `take` picks to `out` (a footprint
// `width` across, from VGA pixel (x0, y0)).
template <typename Take>
void add_weights(const ScaleTaps& across, const ScaleTaps& down, int column, int row, int x0, int y0,
                 int width, std::uint32_t* out, Take&& take) {
  constexpr int cell = CellFootprints::cell;
  for (int y = 0; y < cell; ++y) {
    // Position in the whole scaled picture, which is how the taps are indexed; `take` gets the
    // position within the cell, numbered as the cover's bits are.
    const auto ty = static_cast<std::size_t>(row * cell + y);
    for (int x = 0; x < cell; ++x) {
      if (!take(y * cell + x)) continue;
      const auto tx = static_cast<std::size_t>(column * cell + x);
      int sy = down.first[ty];
      for (std::size_t j = down.start[ty]; j < down.start[ty + 1]; ++j, ++sy) {
        int sx = across.first[tx];
        for (std::size_t k = across.start[tx]; k < across.start[tx + 1]; ++k, ++sx) {
          // The scaling is separable, so a VGA pixel's share is the product of its two weights: 3
          // down and 5 across add 15. Shares accumulate, so the caller must have zeroed `out`.
          out[(sy - y0) * width + (sx - x0)] += down.weights[j] * across.weights[k];
        }
      }
    }
  }
}

}  // namespace

void CellFootprints::resize(PictureArea area) {
  area_ = area;
  across_ = ScaleTaps(pc::graphics_width, area.columns * cell);
  down_ = ScaleTaps(pc::graphics_height, area.rows * cell);
  const ScaleTaps& across = across_;
  const ScaleTaps& down = down_;
  footprints_.clear();
  std::size_t at = 0;
  for (int r = 0; r < area.rows; ++r) {
    const auto [y, height] = span_of(down, r * cell, cell);
    for (int c = 0; c < area.columns; ++c) {
      const auto [x, width] = span_of(across, c * cell, cell);
      // Row by row, so cell (r, c) is at r * columns + c. A footprint of 3 by 4 pixels moves the
      // next cell's `at` on by 12.
      footprints_.push_back({x, y, width, height, at});
      at += static_cast<std::size_t>(width * height);
    }
  }
  // Covers and remembered colours from the old size are dropped here, so each cell needs choose()
  // again before its drift means anything.
  whole_.assign(at, 0);
  covered_.assign(at, 0);
  then_.assign(at, {});
  for (int r = 0; r < area.rows; ++r) {
    for (int c = 0; c < area.columns; ++c) {
      const Footprint& f = footprints_[static_cast<std::size_t>(r * area.columns + c)];
      add_weights(across, down, c, r, f.x, f.y, f.width, &whole_[f.at], [](int) { return true; });
    }
  }
}

template <typename Each>
void CellFootprints::for_each_pixel(std::size_t cell_index, const FramePixels& pixels, Each&& each) const {
  // `each` gets the pixel's index in the weight arrays and its palette index in the frame.
  const Footprint& f = footprints_[cell_index];
  for (int y = 0; y < f.height; ++y) {
    const std::uint8_t* row = &pixels[static_cast<std::size_t>((f.y + y) * pc::graphics_width + f.x)];
    for (int x = 0; x < f.width; ++x) each(f.at + static_cast<std::size_t>(y * f.width + x), row[x]);
  }
}

void CellFootprints::choose(std::size_t cell_index, std::uint64_t cover, const FramePixels& pixels,
                            const render::DacColours& colours) {
  const Footprint& f = footprints_[cell_index];
  // Only this cell's entries are cleared; without it the new cover's weights would be added to
  // those of the symbol before.
  std::fill_n(covered_.begin() + static_cast<std::ptrdiff_t>(f.at), f.width * f.height, 0u);
  // Undoes the row by row numbering: with 40 columns, cell 85 is column 5 of row 2.
  const int column = static_cast<int>(cell_index) % area_.columns;
  const int row = static_cast<int>(cell_index) / area_.columns;
  add_weights(across_, down_, column, row, f.x, f.y, f.width, &covered_[f.at],
              [cover](int bit) { return ((cover >> bit) & 1) != 0; });
  // Colours are kept rather than palette indices, so that a later palette change shows up as
  // drift.
  for_each_pixel(cell_index, pixels, [&](std::size_t i, std::uint8_t index) { then_[i] = colours[index]; });
}

std::pair<render::Rgb8, render::Rgb8> CellFootprints::means(std::size_t cell_index, const FramePixels& pixels,
                                                            const render::DacColours& colours) const {
  std::array<std::uint64_t, 4> on{}, off{};  // r, g, b and the weights, under the cover and beside it
  for_each_pixel(cell_index, pixels, [&](std::size_t i, std::uint8_t index) {
    const render::Rgb8 c = colours[index];
    const std::uint64_t w = covered_[i];
    // The covered weights are part of the same sum as the whole, so the difference is the weight
    // beside the cover.
    const std::uint64_t rest = whole_[i] - covered_[i];
    on[0] += w * c.r, on[1] += w * c.g, on[2] += w * c.b, on[3] += w;
    off[0] += rest * c.r, off[1] += rest * c.g, off[2] += rest * c.b, off[3] += rest;
  });
  const auto mean = [](const std::array<std::uint64_t, 4>& s) {
    // Half the weight is added to round to nearest: a sum of 7 over a weight of 2 gives 4.
    const auto level = [&](std::size_t k) { return static_cast<std::uint8_t>((s[k] + s[3] / 2) / s[3]); };
    return render::Rgb8{level(0), level(1), level(2)};
  };
  // A side with no weight has no mean to divide out, so it borrows the other side's colour.
  const render::Rgb8 foreground = on[3] > 0 ? mean(on) : mean(off);
  return {foreground, off[3] > 0 ? mean(off) : foreground};
}

int CellFootprints::drift(std::size_t cell_index, const FramePixels& pixels,
                          const render::DacColours& colours) const {
  // The first pass sums the weighted moves, the second finds the pixel furthest from their mean.
  // Both sides stay multiplied by the total weight until the end, so nothing is lost to rounding:
  // weights 1 and 3 with moves 10 and 2 give a sum of 16 over 4, the larger distance is |10 * 4 -
  // 16| = 24, and the result is 6.
  std::array<std::int64_t, 3> moved{};
  std::int64_t weight = 0;
  for_each_pixel(cell_index, pixels, [&](std::size_t i, std::uint8_t index) {
    const render::Rgb8 now = colours[index];
    const render::Rgb8 then = then_[i];
    const std::int64_t w = whole_[i];
    moved[0] += w * (now.r - then.r), moved[1] += w * (now.g - then.g), moved[2] += w * (now.b - then.b);
    weight += w;
  });
  std::int64_t most = 0;
  for_each_pixel(cell_index, pixels, [&](std::size_t i, std::uint8_t index) {
    // A pixel that adds nothing to the cell must not count, however far its colour moved.
    if (whole_[i] == 0) return;
    const render::Rgb8 now = colours[index];
    const render::Rgb8 then = then_[i];
    const std::array<int, 3> d = {now.r - then.r, now.g - then.g, now.b - then.b};
    for (std::size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(d[k] * weight - moved[k]));
  });
  // Rounded to nearest; the floor of 1 keeps a total weight of 0 from dividing by zero.
  return static_cast<int>((most + weight / 2) / std::max<std::int64_t>(1, weight));
}

}  // namespace hosts::terminal
