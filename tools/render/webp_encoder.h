// Recordings as lossless animated WebPs, through libwebp's animation encoder: played round and round,
// every colour exact, timed to the millisecond. The file is written whole when the recording finishes.
#pragma once

#include "tools/render/animation_encoder.h"

namespace render_tool {

std::unique_ptr<AnimationEncoder> open_webp_encoder(AtomicFile& file, const Canvas& canvas);

}  // namespace render_tool
