// Mode 0x13 through kitty's graphics protocol: the picture sent once as an image of the VGA's own
// 320x200 pixels (the super VGA's 640x400, where it shows that mode) (RGB, zlib-compressed), placed over the
// picture's cells, to which kitty scales it; then each change of pixels as an edit of that image's one frame,
// a rectangle of pixels at a time, so that a wipe step sends two rows or two columns of pixels; a fade step
// sends the picture again under the same number, which replaces it.
#pragma once

#include <string>

#include "hosts/terminal/cells.h"
#include "hosts/terminal/picture.h"

namespace hosts::terminal::kitty {

// The image's number: one image the display shows, replaced by number.
inline constexpr int image_id = 0x13;

// The whole picture, placed at the cursor over `area` cells (replacing the one shown); the cursor
// stays where it was.
std::string show(const ImagePixels& pixels, const render::DacColours& colours, PictureArea area);
// The pixels of `box` in the image shown, as they are now.
std::string edit(const FramePixels& pixels, const render::DacColours& colours, PixelBox box);

}  // namespace hosts::terminal::kitty
