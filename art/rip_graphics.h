// The graphics a RIPscrip screen is drawn with: the EGA's 640x350 in 16 colours, and the state the
// script's commands set (art/rip.h): the drawing colour, the write mode (copy or XOR), the line's style
// and thickness, the fill's pattern and colour, the viewport and the text's font, direction and size.
//
// As the graphics library of the PC that RIPscrip's commands are modelled on draws:
//   - coordinates are the viewport's, from its top left corner, and nothing is drawn outside it;
//   - a line is drawn in its style's 16-bit pattern (bit 15 first, repeating along its pixels), 1 or 3
//     pixels thick; lines, rectangles, polygons and curves take the write mode, pixels and fills do not;
//   - circles, ovals and arcs are solid whatever the style, thick where the line is; angles are degrees
//     counter-clockwise from 3 o'clock, an arc drawn from the start angle to the end;
//   - a fill pattern is 8x8 bits aligned with the screen (row y % 8, bit 7 the column x % 8 == 0): a set
//     bit takes the fill colour, a clear one colour 0;
//   - circles are round on a 4:3 monitor: their vertical radius is the horizontal one times the
//     pixels' shape (350/480 of 640/640), as the EGA's pixels are taller than wide;
//   - a flood fill paints, from its seed, every pixel reached without crossing the border colour.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace art {

inline constexpr int rip_width = 640;
inline constexpr int rip_height = 350;

struct RipPoint {
  int x = 0;
  int y = 0;
};

enum class LineStyle : std::uint8_t { solid = 0, dotted = 1, centre = 2, dashed = 3, user = 4 };

class RipGraphics {
 public:
  RipGraphics();

  // The picture: 640x350 colours 0-15, row-major.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint8_t pixel(int x, int y) const;  // in screen coordinates; 0 outside

  // --- the state ---------------------------------------------------------------------------------
  void set_colour(int colour) { colour_ = static_cast<std::uint8_t>(colour & 15); }
  std::uint8_t colour() const { return colour_; }
  void set_xor(bool on) { xor_ = on; }
  void set_line_style(LineStyle style, std::uint16_t user_pattern, int thickness);
  // The standard patterns 0-11 (0 empty, 1 solid, 2 lines, 3-6 slashes, 7-8 hatches, 9 interleave,
  // 10-11 dots); others stand as solid.
  void set_fill_style(int pattern, int colour);
  void set_fill_pattern(const std::array<std::uint8_t, 8>& rows, int colour);
  // Screen coordinates, corners included, cut to the screen.
  void set_viewport(int x0, int y0, int x1, int y1);
  void reset_viewport() { set_viewport(0, 0, rip_width - 1, rip_height - 1); }

  // --- drawing, in viewport coordinates ------------------------------------------------------------
  void put_pixel(int x, int y, int colour);
  void line(int x0, int y0, int x1, int y1);
  void rectangle(int x0, int y0, int x1, int y1);
  void bar(int x0, int y0, int x1, int y1);  // filled, no border
  void polyline(std::span<const RipPoint> points, bool closed);
  void fill_polygon(std::span<const RipPoint> points);  // filled, then its border
  // An elliptical arc about (x, y); from 0 to 360 degrees, the whole oval.
  void arc(int x, int y, int start, int end, int x_radius, int y_radius);
  void circle(int x, int y, int radius) { arc(x, y, 0, 360, radius, round_y(radius)); }
  // The slice's arc and its two radii, filled.
  void pie_slice(int x, int y, int start, int end, int x_radius, int y_radius);
  void filled_oval(int x, int y, int x_radius, int y_radius);
  // A cubic curve from p[0] to p[3] pulled by p[1] and p[2], as `segments` lines.
  void bezier(const std::array<RipPoint, 4>& p, int segments);
  void flood_fill(int x, int y, int border);
  // The viewport in colour 0.
  void clear_viewport();
  void clear_screen();
  // A rectangle of the screen in `colour`, whatever the viewport (the text window's cells).
  void fill_screen_box(int x0, int y0, int x1, int y1, int colour);
  void put_screen_pixel(int x, int y, int colour);
  // The box's pixels up by `lines`, colour 0 coming in at its foot.
  void scroll_screen_box(int x0, int y0, int x1, int y1, int lines);

  // The vertical radius that makes a circle of `radius` round on the monitor.
  static int round_y(int radius) { return (radius * 350 * 4 + 640 * 3 / 2) / (640 * 3); }

  int viewport_x() const { return view_x0_; }
  int viewport_y() const { return view_y0_; }

 private:
  void plot(int x, int y, bool xor_mode);  // a point of a line: thickness, the write mode
  void plot_one(int x, int y, bool xor_mode);
  void styled_line(int x0, int y0, int x1, int y1);
  void solid_line(int x0, int y0, int x1, int y1);
  void fill_span(int y, int x0, int x1);  // in screen coordinates, the fill's pattern
  void fill_points(std::span<const RipPoint> screen_points);
  std::vector<RipPoint> arc_points(int x, int y, int start, int end, int x_radius, int y_radius) const;
  bool in_view(int sx, int sy) const {
    return sx >= view_x0_ && sx <= view_x1_ && sy >= view_y0_ && sy <= view_y1_;
  }

  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(rip_width * rip_height, 0);
  std::uint8_t colour_ = 15;
  bool xor_ = false;
  std::uint16_t line_pattern_ = 0xFFFF;
  int line_step_ = 0;  // where along its pattern the line being drawn is
  // The flood fill's pixels taken, those of the fill numbered `fill_number_`.
  std::vector<std::uint16_t> taken_ = std::vector<std::uint16_t>(rip_width * rip_height, 0);
  std::uint16_t fill_number_ = 0;
  int thickness_ = 1;
  std::array<std::uint8_t, 8> fill_rows_{};
  std::uint8_t fill_colour_ = 15;
  int view_x0_ = 0;
  int view_y0_ = 0;
  int view_x1_ = rip_width - 1;
  int view_y1_ = rip_height - 1;
};

}  // namespace art
