// The super VGA's 640x400 in 256 colours (pc/vesa.h) as pixels: display memory's first 256,000 bytes,
// line after line, each an index into the DAC. Its 400 lines fill a 4:3 monitor as the text modes' do,
// so the raster is the mode's own 640x400, for every display, as text mode's is its 720x400.
#pragma once

#include <cstdint>
#include <span>

#include "pc/machine.h"
#include "render/image.h"

namespace render {

void draw_super(const pc::Machine& machine, Image& out);

// The picture at mode 0x13's 320x200, for a display that shows only that size (the terminal's symbols), each
// pixel the commonest of the four it covers that is not the screen's commonest colour (its background), so
// that a glyph's stroke one pixel thin is kept; the background where it covers only that.
void reduce_super(const pc::Machine& machine, std::span<std::uint8_t, pc::frame_buffer_bytes> out);

}  // namespace render
