// What the window shows of the machine, and where in the window it goes. Pure: no SDL here, so that
// tests and benchmarks look at it directly.
//
// The picture is the VGA's raster at the retrace: text mode as 720x400 pixels of 9x16 cells in the
// VGA's font, blinking cells and the cursor each in their blink's phase; mode 0x13 as its 320x200
// pixels. Colours come from the DAC as it is at that retrace, so a fade shows step by step.
//
// In the window the raster keeps the 4:3 shape of a PC monitor, as large as the window allows and
// centred on black. It is first enlarged by whole numbers of pixels, each pixel copied (sharp), to at
// least the size shown, then smoothly scaled down to that size: every pixel's edges stay within one
// window pixel of where they belong, and no pixel is wider than its neighbour.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/screen_turns.h"
#include "pc/machine.h"
#include "render/raster.h"

namespace hosts::window {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row-major, top row first

  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  friend bool operator==(const Frame&, const Frame&) = default;
};

constexpr std::uint32_t pixel_of(render::Rgb8 c) {
  return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

// The screen as shown at the machine's latest retrace. `scratch` keeps the text raster's memory
// between calls.
void draw_frame(const pc::Machine& machine, render::Image& scratch, Frame& out);

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Placement {
  Rect shown;          // where in the window the picture goes
  int prescale_x = 1;  // the whole-pixel enlargement first made of the raster, each way
  int prescale_y = 1;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The largest 4:3 rectangle in a window of the given size, centred, for a raster of the given size.
// The enlargement is at most `largest_prescale` each way.
inline constexpr int largest_prescale = 8;
Placement place(int raster_width, int raster_height, int window_width, int window_height);

}  // namespace hosts::window
