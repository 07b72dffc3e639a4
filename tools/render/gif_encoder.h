// Recordings as animated GIFs: played round and round, each frame the rectangle that changed since the
// one before, written in the smallest of the forms a decoder shows alike (gif_encoder.cpp says which).
// GIF counts time in hundredths of a second: shots closer than 2/100 s to the frame before are merged
// into it, which keeps the frames' start times at the simulated ones. giflib writes the file's header,
// its table and its control blocks; the frames' images are coded by gif_lzw.h.
#pragma once

#include "tools/render/animation_encoder.h"

namespace render_tool {

std::unique_ptr<AnimationEncoder> open_gif_encoder(AtomicFile& file, const Canvas& canvas);

}  // namespace render_tool
