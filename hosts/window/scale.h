// The window's picture made on the processor, as frame.h places it: the raster enlarged by whole
// pixels, each copied, then scaled smoothly (bilinear, as a texture's linear filter reads it) to the
// shown rectangle, black around. Separable: each raster row needed is scaled across once, into a row
// kept for the frame, and the window's rows are those rows or a blend of two neighbours.
//
// Only what changed is made again: given the raster rectangle that differs from the last frame, the
// window rectangle it reaches (a pixel of blend either way) is scaled anew and nothing else, so that a
// piece arriving a few characters a retrace costs a few characters' worth of pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/window/frame.h"

namespace hosts::window {

class Scaler {
 public:
  // The window's size in pixels and the raster's: everything is made anew when either changes.
  void resize(int window_width, int window_height, int raster_width, int raster_height);

  // The whole window from `raster`.
  void draw_all(const Frame& raster);
  // The part of the window that raster rectangle `changed` reaches; that part, in window pixels.
  Rect draw_changed(const Frame& raster, const Rect& changed);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }  // 0x00RRGGBB, row-major
  const Placement& placement() const { return placement_; }

 private:
  // A window column's (or row's) two raster neighbours and the second's weight in 256ths.
  struct Tap {
    int first = 0;
    int second = 0;
    std::uint32_t weight = 0;
  };
  static std::vector<Tap> taps(int raster, int prescale, int shown);
  // The window range [first, last) whose taps read raster range [from, to).
  static void reach(const std::vector<Tap>& taps, int from, int to, int& first, int& last);
  void draw_rect(const Frame& raster, int x0, int x1, int y0, int y1);

  int width_ = 0;
  int height_ = 0;
  int raster_width_ = 0;
  int raster_height_ = 0;
  Placement placement_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint32_t> across_;  // raster rows scaled across, as wide as the shown rectangle
};

// The rectangle of `now` that differs from `before` (of the same size), empty when none does.
Rect changed_rect(const Frame& before, const Frame& now);

}  // namespace hosts::window
