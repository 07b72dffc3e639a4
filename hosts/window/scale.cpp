#include "hosts/window/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hosts::window {

namespace {

// Two 0x00RRGGBB pixels mixed, `weight` 256ths of the second: red and blue in one product, green in
// another, each exact to the 256th.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  if (weight == 0 || a == b) return a;
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t rb = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
  const std::uint32_t g = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8;
  return (rb & 0xFF00FF) | (g & 0x00FF00);
}

}  // namespace

std::vector<Scaler::Tap> Scaler::taps(int raster, int prescale, int shown) {
  std::vector<Tap> out(static_cast<std::size_t>(std::max(shown, 0)));
  const int enlarged = raster * prescale;
  for (int i = 0; i < shown; ++i) {
    // The centre of window pixel i in the enlargement's pixels, read as a linear filter reads texels.
    const double u = (i + 0.5) * enlarged / shown - 0.5;
    const double base = std::floor(u);
    const int e0 = std::clamp(static_cast<int>(base), 0, enlarged - 1);
    const int e1 = std::clamp(static_cast<int>(base) + 1, 0, enlarged - 1);
    Tap& t = out[static_cast<std::size_t>(i)];
    t.first = e0 / prescale;
    t.second = e1 / prescale;
    t.weight = t.first == t.second ? 0 : static_cast<std::uint32_t>(std::lround((u - base) * 256));
    if (t.weight >= 256) {
      t.first = t.second;
      t.weight = 0;
    }
  }
  return out;
}

void Scaler::reach(const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
  const auto touches = [&](const Tap& t) {
    return (t.first >= from && t.first < to) || (t.second >= from && t.second < to);
  };
  // Taps rise with the window's pixels: the first and last that read the range bound it.
  const auto begin = std::find_if(taps.begin(), taps.end(), touches);
  const auto end = std::find_if(taps.rbegin(), taps.rend(), touches).base();
  first = static_cast<int>(begin - taps.begin());
  last = static_cast<int>(std::max(begin, end) - taps.begin());
}

void Scaler::resize(int window_width, int window_height, int raster_width, int raster_height) {
  width_ = std::max(window_width, 0);
  height_ = std::max(window_height, 0);
  raster_width_ = raster_width;
  raster_height_ = raster_height;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  if (raster_width <= 0 || raster_height <= 0 || width_ == 0 || height_ == 0) {
    placement_ = {};
    columns_.clear();
    rows_.clear();
    return;
  }
  placement_ = place(raster_width, raster_height, width_, height_);
  columns_ = taps(raster_width, placement_.prescale_x, placement_.shown.width);
  rows_ = taps(raster_height, placement_.prescale_y, placement_.shown.height);
  across_.assign(static_cast<std::size_t>(raster_height) * static_cast<std::size_t>(placement_.shown.width),
                 0);
}

void Scaler::draw_rect(const Frame& raster, int x0, int x1, int y0, int y1) {
  if (x0 >= x1 || y0 >= y1) return;
  const Rect& shown = placement_.shown;
  const auto w = static_cast<std::size_t>(shown.width);
  // The raster rows these window rows read, scaled across over the columns asked for.
  const int row_from = rows_[static_cast<std::size_t>(y0)].first;
  const int row_to = std::max(rows_[static_cast<std::size_t>(y1 - 1)].first,
                              rows_[static_cast<std::size_t>(y1 - 1)].second) +
                     1;
  for (int r = row_from; r < row_to; ++r) {
    const std::uint32_t* in =
        raster.pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(raster.width);
    std::uint32_t* out = across_.data() + static_cast<std::size_t>(r) * w;
    for (int x = x0; x < x1; ++x) {
      const Tap& t = columns_[static_cast<std::size_t>(x)];
      out[x] = mix(in[t.first], in[t.second], t.weight);
    }
  }
  for (int y = y0; y < y1; ++y) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* a = across_.data() + static_cast<std::size_t>(t.first) * w;
    const std::uint32_t* b = across_.data() + static_cast<std::size_t>(t.second) * w;
    std::uint32_t* out = pixels_.data() +
                         static_cast<std::size_t>(shown.y + y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(shown.x);
    if (t.weight == 0) {
      std::memcpy(out + x0, a + x0, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
    } else {
      for (int x = x0; x < x1; ++x) out[x] = mix(a[x], b[x], t.weight);
    }
  }
}

void Scaler::draw_all(const Frame& raster) {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  if (columns_.empty() || rows_.empty()) return;
  draw_rect(raster, 0, placement_.shown.width, 0, placement_.shown.height);
}

Rect Scaler::draw_changed(const Frame& raster, const Rect& changed) {
  if (columns_.empty() || rows_.empty() || changed.width <= 0 || changed.height <= 0) return {};
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  reach(columns_, changed.x, changed.x + changed.width, x0, x1);
  reach(rows_, changed.y, changed.y + changed.height, y0, y1);
  draw_rect(raster, x0, x1, y0, y1);
  return {placement_.shown.x + x0, placement_.shown.y + y0, x1 - x0, y1 - y0};
}

Rect changed_rect(const Frame& before, const Frame& now) {
  if (before.width != now.width || before.height != now.height) return {0, 0, now.width, now.height};
  int top = -1, bottom = -1, left = now.width, right = 0;
  const auto w = static_cast<std::size_t>(now.width);
  for (int y = 0; y < now.height; ++y) {
    const std::uint32_t* a = before.pixels.data() + static_cast<std::size_t>(y) * w;
    const std::uint32_t* b = now.pixels.data() + static_cast<std::size_t>(y) * w;
    if (std::memcmp(a, b, w * sizeof(std::uint32_t)) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int l = 0;
    while (a[l] == b[l]) ++l;
    int r = now.width - 1;
    while (a[r] == b[r]) --r;
    left = std::min(left, l);
    right = std::max(right, r + 1);
  }
  if (top < 0) return {};
  return {left, top, right - left, bottom - top + 1};
}

}  // namespace hosts::window
