// Mode 0x13 for the terminal, what its forms share: the picture scaled to a size of pixels, and the
// parts of it that changed between two frames (the forms themselves: symbols.h, sixel.h, kitty.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/terminal/cells.h"
#include "render/colour.h"

namespace hosts::terminal {

using FramePixels = std::array<std::uint8_t, pc::frame_buffer_bytes>;

// Rows [first_row, end_row) of the picture scaled to `width` x `height` pixels, into `out` as RGBA
// (`width` * 4 bytes a row, the first row at out[0]): each pixel the area average of the VGA's pixels
// under it, so that any band of rows comes out as it does in the whole.
void scale_picture(const FramePixels& pixels, const render::DacColours& colours, int width, int height,
                   int first_row, int end_row, std::uint8_t* out);

// A rectangle of the VGA's pixels.
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The pixels that differ between two pictures, as a few rectangles: the runs of changed rows, each
// split into the runs of columns changed in any of its rows (a rows wipe step gives two rows, a
// columns step two columns); more than `most` of them are given as the one box around them all.
std::vector<PixelBox> changed_boxes(const FramePixels& before, const FramePixels& now, std::size_t most = 8);

}  // namespace hosts::terminal
