// Mode 0x13 (and the super VGA's 640x400) as sixel images: the VGA's pixels scaled to the terminal's own by
// the nearest pixel, so that the image is in the DAC's colours exactly as they are (the colour registers
// defined from it, each image with its own), the whole picture or a box of its cells: a wipe step's two rows
// or two columns of pixels are drawn again as the boxes of cells they reach. The unset pixels of an image's
// last sixel row are left as they are (P2 = 1): it draws nothing outside its cells.
#pragma once

#include <string>

#include "hosts/terminal/cells.h"
#include "hosts/terminal/picture.h"

namespace hosts::terminal {

// The cells of `box` of the picture in `area`, cells of `cell_width` x `cell_height` pixels, as one
// sixel image to be drawn from the box's first cell; the terminal leaves the cursor below it.
std::string sixel_image(const ImagePixels& pixels, const render::DacColours& colours, PictureArea area,
                        int cell_width, int cell_height, CellBox box);

}  // namespace hosts::terminal
