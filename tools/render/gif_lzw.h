// The LZW code of a GIF image's pixels, as the image's data follows its descriptor: the minimum code size,
// then the codes in sub-blocks of up to 255 bytes, then the empty block that ends them.
//
// giflib's encoder starts a new code table each time the table fills (4096 codes), and takes each pixel
// as it is. This one goes on with a full table while it codes as well as it did (the deferred clear the
// GIF format allows), and may write a pixel that shows the same through transparency as either index,
// taking the one that makes the longer string: on the intro's recording, with the frames' forms chosen
// as gif_encoder.cpp does, 0.3% smaller than giflib's coding, as small as gif optimisers make it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace render_tool {

// `pixels` are indices into a colour table of 2^bits entries (bits 1 to 8); every index is below that.
// `either`, where given, holds for each pixel another index it may be written as (the transparent one,
// for a pixel that shows the same through it), or the pixel's own: the code takes whichever makes the
// longer string the table has.
// When a full table is given up: the pixels it codes a bit are measured over each stretch of `stretch`
// pixels, and the table is cleared when a stretch does worse than `keep` times the last one kept (with
// `keep` 1, the best one).
struct LzwClearing {
  std::size_t stretch = 512;
  double keep = 1.0;
};

std::vector<std::uint8_t> gif_lzw(std::span<const std::uint8_t> pixels, int bits,
                                  std::span<const std::uint8_t> either = {},
                                  const LzwClearing& clearing = {});

}  // namespace render_tool
