#include "art/rip_graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace art {

namespace {

// The line styles' patterns, bit 15 the first pixel.
constexpr std::array<std::uint16_t, 4> line_patterns = {0xFFFF, 0xCCCC, 0xF8E7, 0xF8F8};

// The standard fill patterns, top row first, bit 7 the leftmost pixel.
constexpr std::array<std::array<std::uint8_t, 8>, 12> fill_patterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty: the background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

// Radii past the screen's size draw nothing more of it, only take longer.
constexpr int largest_radius = 2048;

}  // namespace

RipGraphics::RipGraphics() {
  set_fill_style(1, 15);
}

std::uint8_t RipGraphics::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= rip_width || y >= rip_height) return 0;
  return pixels_[static_cast<std::size_t>(y * rip_width + x)];
}

void RipGraphics::set_line_style(LineStyle style, std::uint16_t user_pattern, int thickness) {
  const auto s = static_cast<std::size_t>(style);
  line_pattern_ = style == LineStyle::user   ? user_pattern
                  : s < line_patterns.size() ? line_patterns[s]
                                             : 0xFFFF;
  thickness_ = thickness >= 3 ? 3 : 1;
}

void RipGraphics::set_fill_style(int pattern, int colour) {
  fill_rows_ = pattern >= 0 && pattern < static_cast<int>(fill_patterns.size())
                   ? fill_patterns[static_cast<std::size_t>(pattern)]
                   : fill_patterns[1];
  fill_colour_ = static_cast<std::uint8_t>(colour & 15);
}

void RipGraphics::set_fill_pattern(const std::array<std::uint8_t, 8>& rows, int colour) {
  fill_rows_ = rows;
  fill_colour_ = static_cast<std::uint8_t>(colour & 15);
}

void RipGraphics::set_viewport(int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  view_x0_ = std::clamp(x0, 0, rip_width - 1);
  view_y0_ = std::clamp(y0, 0, rip_height - 1);
  view_x1_ = std::clamp(x1, 0, rip_width - 1);
  view_y1_ = std::clamp(y1, 0, rip_height - 1);
}

void RipGraphics::put_screen_pixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= rip_width || y >= rip_height) return;
  pixels_[static_cast<std::size_t>(y * rip_width + x)] = static_cast<std::uint8_t>(colour & 15);
}

void RipGraphics::put_pixel(int x, int y, int colour) {
  const int sx = x + view_x0_;
  const int sy = y + view_y0_;
  if (in_view(sx, sy)) put_screen_pixel(sx, sy, colour);
}

void RipGraphics::plot_one(int sx, int sy, bool xor_mode) {
  if (!in_view(sx, sy)) return;
  std::uint8_t& p = pixels_[static_cast<std::size_t>(sy * rip_width + sx)];
  p = xor_mode ? static_cast<std::uint8_t>((p ^ colour_) & 15) : colour_;
}

void RipGraphics::plot(int sx, int sy, bool xor_mode) {
  if (thickness_ == 1) {
    plot_one(sx, sy, xor_mode);
    return;
  }
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) plot_one(sx + dx, sy + dy, xor_mode);
  }
}

// Bresenham's line between screen points, each pixel where the pattern's bit is set.
void RipGraphics::styled_line(int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    if ((line_pattern_ >> (15 - (line_step_ & 15)) & 1) != 0) plot(x0, y0, xor_);
    ++line_step_;
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

void RipGraphics::solid_line(int x0, int y0, int x1, int y1) {
  const std::uint16_t pattern = line_pattern_;
  line_pattern_ = 0xFFFF;
  styled_line(x0, y0, x1, y1);
  line_pattern_ = pattern;
}

void RipGraphics::line(int x0, int y0, int x1, int y1) {
  line_step_ = 0;
  styled_line(x0 + view_x0_, y0 + view_y0_, x1 + view_x0_, y1 + view_y0_);
}

void RipGraphics::rectangle(int x0, int y0, int x1, int y1) {
  const std::array<RipPoint, 4> corners = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  polyline(corners, true);
}

void RipGraphics::polyline(std::span<const RipPoint> points, bool closed) {
  if (points.empty()) return;
  line_step_ = 0;
  const int ox = view_x0_;
  const int oy = view_y0_;
  for (std::size_t i = 1; i < points.size(); ++i) {
    styled_line(points[i - 1].x + ox, points[i - 1].y + oy, points[i].x + ox, points[i].y + oy);
  }
  if (points.size() == 1) styled_line(points[0].x + ox, points[0].y + oy, points[0].x + ox, points[0].y + oy);
  if (closed && points.size() > 2) {
    styled_line(points.back().x + ox, points.back().y + oy, points[0].x + ox, points[0].y + oy);
  }
}

void RipGraphics::fill_span(int y, int x0, int x1) {
  if (y < view_y0_ || y > view_y1_) return;
  x0 = std::max(x0, view_x0_);
  x1 = std::min(x1, view_x1_);
  const std::uint8_t row = fill_rows_[static_cast<std::size_t>(y & 7)];
  for (int x = x0; x <= x1; ++x) {
    pixels_[static_cast<std::size_t>(y * rip_width + x)] = (row >> (7 - (x & 7)) & 1) != 0 ? fill_colour_ : 0;
  }
}

void RipGraphics::bar(int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  for (int y = y0; y <= y1; ++y) fill_span(y + view_y0_, x0 + view_x0_, x1 + view_x0_);
}

void RipGraphics::clear_viewport() {
  for (int y = view_y0_; y <= view_y1_; ++y) {
    std::fill_n(pixels_.begin() + y * rip_width + view_x0_, view_x1_ - view_x0_ + 1, 0);
  }
}

void RipGraphics::clear_screen() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
}

void RipGraphics::fill_screen_box(int x0, int y0, int x1, int y1, int colour) {
  for (int y = std::max(0, y0); y <= std::min(y1, rip_height - 1); ++y) {
    for (int x = std::max(0, x0); x <= std::min(x1, rip_width - 1); ++x) put_screen_pixel(x, y, colour);
  }
}

void RipGraphics::scroll_screen_box(int x0, int y0, int x1, int y1, int lines) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(x1, rip_width - 1);
  y1 = std::min(y1, rip_height - 1);
  if (x0 > x1 || y0 > y1) return;
  const auto width = static_cast<std::size_t>(x1 - x0 + 1);
  for (int y = y0; y <= y1; ++y) {
    std::uint8_t* to = &pixels_[static_cast<std::size_t>(y * rip_width + x0)];
    if (y + lines <= y1) {
      std::copy_n(&pixels_[static_cast<std::size_t>((y + lines) * rip_width + x0)], width, to);
    } else {
      std::fill_n(to, width, 0);
    }
  }
}

// The polygon's inside, by the even-odd rule over each line's pixel centres: the edges kept in order of
// their first line, and on each line only those that cross it, so that an oval of many short edges
// costs its edges and its lines, not their product.
void RipGraphics::fill_points(std::span<const RipPoint> p) {
  if (p.size() < 3) return;
  struct Edge {
    int top, bottom;  // the lines it crosses: top <= y < bottom
    double x_at_top, slope;
  };
  std::vector<Edge> edges;
  edges.reserve(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    RipPoint a = p[i];
    RipPoint b = p[(i + 1) % p.size()];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    const double slope = static_cast<double>(b.x - a.x) / (b.y - a.y);
    edges.push_back({a.y, b.y, static_cast<double>(a.x), slope});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
  std::vector<const Edge*> active;
  std::vector<int> crossings;
  std::size_t next = 0;
  const int first = edges.empty() ? 0 : std::max(edges.front().top, view_y0_);
  // Edges that end above the viewport's top are passed over as they are reached.
  for (int y = first; y <= view_y1_ && (next < edges.size() || !active.empty()); ++y) {
    while (next < edges.size() && edges[next].top <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->bottom <= y; });
    crossings.clear();
    for (const Edge* e : active) {
      crossings.push_back(static_cast<int>(std::lround(e->x_at_top + (y - e->top) * e->slope)));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) fill_span(y, crossings[i], crossings[i + 1]);
  }
}

void RipGraphics::fill_polygon(std::span<const RipPoint> points) {
  std::vector<RipPoint> screen(points.begin(), points.end());
  for (RipPoint& q : screen) {
    q.x += view_x0_;
    q.y += view_y0_;
  }
  fill_points(screen);
  polyline(points, true);
}

std::vector<RipPoint> RipGraphics::arc_points(int x, int y, int start, int end, int x_radius,
                                              int y_radius) const {
  x_radius = std::clamp(x_radius, 0, largest_radius);
  y_radius = std::clamp(y_radius, 0, largest_radius);
  start %= 360;
  end %= 360;
  if (end <= start) end += 360;
  // Enough steps that neighbouring points are within a pixel of each other.
  const int steps = std::max(8, (end - start) * (std::max(x_radius, y_radius) + 1) / 50);
  std::vector<RipPoint> points;
  points.reserve(static_cast<std::size_t>(steps) + 1);
  // The angle stepped by turning a unit vector, not by a sine and cosine a point.
  const double first = start * std::numbers::pi / 180.0;
  const double step = (end - start) * std::numbers::pi / 180.0 / steps;
  const double turn_cos = std::cos(step);
  const double turn_sin = std::sin(step);
  double c = std::cos(first);
  double s = std::sin(first);
  for (int i = 0; i <= steps; ++i) {
    points.push_back({x + view_x0_ + static_cast<int>(std::lround(x_radius * c)),
                      y + view_y0_ - static_cast<int>(std::lround(y_radius * s))});
    const double next_c = c * turn_cos - s * turn_sin;
    s = s * turn_cos + c * turn_sin;
    c = next_c;
  }
  return points;
}

void RipGraphics::arc(int x, int y, int start, int end, int x_radius, int y_radius) {
  const std::vector<RipPoint> points = arc_points(x, y, start, end, x_radius, y_radius);
  // Each pixel once, so that an arc in XOR leaves no gaps where its steps meet.
  RipPoint last{-1, -1};
  std::vector<RipPoint> drawn;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const RipPoint a = points[i];
    const RipPoint b = points[i + 1];
    const int dx = std::abs(b.x - a.x);
    const int dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    RipPoint p = a;
    for (;;) {
      if (p.x != last.x || p.y != last.y) drawn.push_back(p);
      last = p;
      if (p.x == b.x && p.y == b.y) break;
      const int e2 = 2 * error;
      if (e2 >= dy) {
        error += dy;
        p.x += sx;
      }
      if (e2 <= dx) {
        error += dx;
        p.y += sy;
      }
    }
  }
  if (drawn.size() > 1 && drawn.front().x == drawn.back().x && drawn.front().y == drawn.back().y)
    drawn.pop_back();
  for (const RipPoint& p : drawn) plot(p.x, p.y, xor_);
}

void RipGraphics::pie_slice(int x, int y, int start, int end, int x_radius, int y_radius) {
  std::vector<RipPoint> outline = arc_points(x, y, start, end, x_radius, y_radius);
  outline.push_back({x + view_x0_, y + view_y0_});
  fill_points(outline);
  arc(x, y, start, end, x_radius, y_radius);
  const RipPoint first = outline.front();
  const RipPoint last = outline[outline.size() - 2];
  solid_line(x + view_x0_, y + view_y0_, first.x, first.y);
  solid_line(x + view_x0_, y + view_y0_, last.x, last.y);
}

void RipGraphics::filled_oval(int x, int y, int x_radius, int y_radius) {
  fill_points(arc_points(x, y, 0, 360, x_radius, y_radius));
  arc(x, y, 0, 360, x_radius, y_radius);
}

void RipGraphics::bezier(const std::array<RipPoint, 4>& p, int segments) {
  segments = std::clamp(segments, 1, 1024);
  std::vector<RipPoint> points;
  points.reserve(static_cast<std::size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    const double t = static_cast<double>(i) / segments;
    const double u = 1 - t;
    const double a = u * u * u;
    const double b = 3 * u * u * t;
    const double c = 3 * u * t * t;
    const double d = t * t * t;
    points.push_back({static_cast<int>(std::lround(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x)),
                      static_cast<int>(std::lround(a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y))});
  }
  polyline(points, false);
}

void RipGraphics::flood_fill(int x, int y, int border) {
  const int sx = x + view_x0_;
  const int sy = y + view_y0_;
  const auto edge = static_cast<std::uint8_t>(border & 15);
  if (!in_view(sx, sy) || pixel(sx, sy) == edge) return;
  // Whole runs between border pixels, line by line; a pixel taken is not taken again, though the
  // pattern may paint it the border's colour or leave it as it was.
  if (++fill_number_ == 0) {
    std::fill(taken_.begin(), taken_.end(), 0);
    fill_number_ = 1;
  }
  const auto open = [&](int px, int py) {
    const auto i = static_cast<std::size_t>(py * rip_width + px);
    return taken_[i] != fill_number_ && pixels_[i] != edge;
  };
  std::vector<RipPoint> stack = {{sx, sy}};
  while (!stack.empty()) {
    const RipPoint s = stack.back();
    stack.pop_back();
    if (!open(s.x, s.y)) continue;
    int left = s.x;
    int right = s.x;
    while (left > view_x0_ && open(left - 1, s.y)) --left;
    while (right < view_x1_ && open(right + 1, s.y)) ++right;
    std::fill_n(taken_.begin() + s.y * rip_width + left, right - left + 1, fill_number_);
    for (const int ny : {s.y - 1, s.y + 1}) {
      if (ny < view_y0_ || ny > view_y1_) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !in_run) stack.push_back({px, ny});
        in_run = o;
      }
    }
    fill_span(s.y, left, right);
  }
}

}  // namespace art
