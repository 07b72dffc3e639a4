// What the page's canvas shows of the machine: the VGA's raster at the retrace, the same the window
// shows. Text mode is 720x400 pixels of 9x16 cells in the VGA's font, blinking cells and the cursor each
// in their blink's phase; mode 0x13 is its 320x200 pixels, which the page stretches to 4:3 as a monitor
// did. Colours come from the DAC as it is at that retrace, so a fade shows step by step.
//
// The pixels are in the canvas's own form (R, G, B, A bytes), ready for an ImageData. Pure: no page
// here, so that tests look at it directly.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/screen_turns.h"
#include "pc/machine.h"
#include "render/raster.h"

namespace hosts::web {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row-major, top row first
  // The brightest component of any colour on screen: how far a fade has gone.
  std::uint8_t peak = 0;

  render::Rgb8 at(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  friend bool operator==(const Frame&, const Frame&) = default;
};

// The blink's and the cursor's phases to draw in.
using FrameOptions = render::RasterOptions;

// The screen as shown at the machine's latest retrace, the blink and the cursor in their phases then.
// `scratch` keeps the text raster's memory between calls.
void draw_frame(const pc::Machine& machine, render::Image& scratch, Frame& out);
// The screen with the blink and the cursor in the phases given.
void draw_frame(const pc::Machine& machine, const FrameOptions& options, render::Image& scratch, Frame& out);

}  // namespace hosts::web
