// The 16-colour graphics modes (0x10, 0x12) as pixels: each pixel's four plane bits a colour 0-15, which
// its palette register turns into a DAC entry, as the attribute controller does, shown in the DAC's
// colour.
//
// Shown on a monitor both fill a 4:3 screen: mode 0x12's 640x480 pixels are square; mode 0x10's 350 lines
// are stretched over the same height, each line 1.37 high, as a VGA's monitor shows the EGA's mode. So
// the raster of either is 640x480, as mode 0x13's is (render/raster.h): every graphics mode gives the
// displays a picture of one size. The native raster is the mode's own 640x350 or 640x480, for a display
// that scales to 4:3 itself.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/machine.h"
#include "render/image.h"

namespace render {

// The colour each of the 16 pixel values shows: its palette register's DAC entry.
std::array<Rgb8, 16> planar_colours(const pc::Machine& machine);

// The mode's pixels at its own size, 16 colours.
void draw_planar_native(const pc::Machine& machine, Image& out);
// At 640x480, as a 4:3 monitor shows them.
void draw_planar_shown(const pc::Machine& machine, Image& out);

// The picture at mode 0x13's 320x200, for a display that shows only that size (the terminal's images and
// symbols), the 16 colours as indices 0-15 (planar_colours). Each pixel takes the commonest colour of
// those it covers that is not the screen's commonest (its background), so that a line one pixel thin
// or a letter's stroke is kept; the background where it covers nothing else.
void reduce_planar(const pc::Machine& machine, std::span<std::uint8_t, pc::frame_buffer_bytes> out);

}  // namespace render
