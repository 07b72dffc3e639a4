// Recordings as lossless animated WebPs, through libwebp's animation encoder: played round and round,
// every colour exact, timed to the millisecond. A shot a retrace after the frame before takes that
// frame's place (the steps of a fade or a wipe two at a time, each shown at most a retrace early: 18%
// smaller on the intro's recording). The file is written whole when the recording finishes.
#pragma once

#include "tools/render/animation_encoder.h"

namespace render_tool {

std::unique_ptr<AnimationEncoder> open_webp_encoder(AtomicFile& file, const Canvas& canvas);

}  // namespace render_tool
