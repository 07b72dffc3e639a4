/*
 * Draws the machine's screen as palette indices, then expands them into the canvas's bytes and
 * measures the brightest colour in use.
 */
#include "hosts/web/frame.h"

#include <algorithm>
#include <array>

namespace hosts::web {

namespace {

// Each pixel's colour from its palette index, and the brightest component among the colours used.
void expand(std::span<const std::uint8_t> indices, std::span<const render::Rgb8> palette, Frame& out) {
  // Marks the indices met, so that a bright palette entry no pixel uses does not raise the peak.
  // Relies on every index lying within `palette`, which may have at most 256 entries.
  std::array<bool, 256> used{};
  out.rgba.resize(indices.size() * 4);
  std::uint8_t* p = out.rgba.data();
  for (const std::uint8_t index : indices) {
    const render::Rgb8 c = palette[index];
    used[index] = true;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 0xFF;
    p += 4;
  }
  out.peak = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (!used[i]) continue;
    const render::Rgb8 c = palette[i];
    // With only (10, 0, 0) and (0, 40, 5) in use, the peak is 40.
    out.peak = std::max({out.peak, c.r, c.g, c.b});
  }
}

}  // namespace

void draw_frame(const pc::Machine& machine, render::Image& scratch, Frame& out) {
  draw_frame(machine, phases_at(machine), scratch, out);
}

void draw_frame(const pc::Machine& machine, const FrameOptions& options, render::Image& scratch, Frame& out) {
  render::draw_native(machine, options, scratch);
  out.width = scratch.width;
  out.height = scratch.height;
  expand(scratch.pixels, scratch.palette, out);
}

}  // namespace hosts::web
