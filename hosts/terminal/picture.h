// Mode 0x13 for the terminal, what its forms share: the picture scaled to a size of pixels, and the
// parts of it that changed between two frames (the forms themselves: symbols.h, sixel.h, kitty.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/terminal/cells.h"
#include "render/colour.h"

namespace hosts::terminal {

using FramePixels = std::array<std::uint8_t, pc::frame_buffer_bytes>;

// The pixels an image is made of, a byte each through the colours: mode 0x13's 320x200 (its frame, or a
// picture reduced to it), or the super VGA's 640x400 (pc/vesa.h).
struct ImagePixels {
  ImagePixels(const FramePixels& frame) : pixels(frame) {}  // NOLINT: a frame is one, as it is
  ImagePixels(std::span<const std::uint8_t> all, int w, int h) : pixels(all), width(w), height(h) {}
  std::span<const std::uint8_t> pixels;
  int width = pc::graphics_width;
  int height = pc::graphics_height;
  const std::uint8_t* row(int y) const { return &pixels[static_cast<std::size_t>(y * width)]; }
};

// A rectangle of pixels.
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The VGA's pixels along one axis under each of `length` scaled pixels, with how much of each: in
// units where a VGA pixel is `length` long and a scaled pixel `source` long, so that the parts of a
// scaled pixel add up to `source` exactly.
struct ScaleTaps {
  ScaleTaps() = default;
  ScaleTaps(int source, int length);
  // The VGA pixels under scaled pixel t: first[t] on, one for each of weights[start[t]] up to
  // weights[start[t + 1]].
  std::vector<int> first;
  std::vector<std::size_t> start;
  std::vector<std::uint32_t> weights;
};

// The picture scaled to `width` x `height` pixels, the `part` of it asked for, into `image` (RGBA,
// `width` x `height`): each pixel the area average of the VGA's pixels under it, so that any part
// comes out as it does in the whole.
void scale_picture(const FramePixels& pixels, const render::DacColours& colours, int width, int height,
                   PixelBox part, std::uint8_t* image);
// The same with the taps of that size (across: 320 to `width`, down: 200 to its height) at hand.
void scale_picture(const FramePixels& pixels, const render::DacColours& colours, const ScaleTaps& across,
                   const ScaleTaps& down, PixelBox part, std::uint8_t* image);

// The VGA's pixels that differ between two pictures, as a few rectangles: the runs of changed rows, each
// split into the runs of columns changed in any of its rows (a rows wipe step gives two rows, a
// columns step two columns); more than `most` of them are given as the one box around them all.
std::vector<PixelBox> changed_boxes(const FramePixels& before, const FramePixels& now, std::size_t most = 8);

// Cells of the picture, rows and columns [first, end).
struct CellBox {
  int first_row = 0;
  int end_row = 0;
  int first_column = 0;
  int end_column = 0;
  friend bool operator==(const CellBox&, const CellBox&) = default;
};

// The marked cells of a `columns` wide grid, row by row, as boxes: each row's runs of marked cells,
// rows with the same runs one after another taken together (two columns of cells down the picture are
// two boxes, not one a row).
std::vector<CellBox> marked_boxes(const std::vector<bool>& marked, int columns);

}  // namespace hosts::terminal
