/*
 * Converts the machine's raster to window pixels and works out the centred 4:3 rectangle, with its
 * whole-number prescale, that it fills in a window.
 */
#include "hosts/window/frame.h"

#include <algorithm>
#include <array>

namespace hosts::window {

namespace {

// Division rounded up: 320 to 1440 is 1759 / 320, so 5 steps, before the clamp. A `from` of 0
// divides by 1 instead.
int whole_steps_to_reach(int from, int to) {
  return std::clamp((to + from - 1) / std::max(from, 1), 1, largest_prescale);
}

}  // namespace

void draw_frame(const pc::Machine& machine, render::Image& scratch, Frame& out) {
  render::draw_native(machine, phases_at(machine), scratch);
  // Each palette entry is converted once rather than per pixel; entries past the palette's end
  // stay 0.
  std::array<std::uint32_t, pc::Dac::entries> colours{};
  for (std::size_t i = 0; i < scratch.palette.size() && i < colours.size(); ++i)
    colours[i] = pixel_of(scratch.palette[i]);
  out.width = scratch.width;
  out.height = scratch.height;
  out.pixels.resize(scratch.pixels.size());
  std::transform(scratch.pixels.begin(), scratch.pixels.end(), out.pixels.begin(),
                 [&](std::uint8_t index) { return colours[index]; });
}

Placement place(int raster_width, int raster_height, int window_width, int window_height) {
  Placement p;
  Rect& r = p.shown;
  // Compares ratios without fractions: 1920x1080 gives 5760 >= 4320, so the height limits, the
  // width is 4321 / 3 = 1440 and x becomes 240.
  if (window_width * 3 >= window_height * 4) {
    r.height = window_height;
    r.width = std::min(window_width, (window_height * 4 + 1) / 3);
  } else {
    r.width = window_width;
    r.height = std::min(window_height, (window_width * 3 + 2) / 4);
  }
  r.x = (window_width - r.width) / 2;
  r.y = (window_height - r.height) / 2;
  p.prescale_x = whole_steps_to_reach(raster_width, r.width);
  p.prescale_y = whole_steps_to_reach(raster_height, r.height);
  return p;
}

}  // namespace hosts::window
