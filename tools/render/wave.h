// A recording's sound as a WAV file: RIFF, one "fmt " chunk of 16-bit PCM, mono, and the "data" chunk
// of little-endian samples. The 44 bytes of its header are written here rather than through a sound
// library: the render tool links statically, and one header is all this takes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace render_tool {

// The whole file: its header, then `samples` at `rate` a second.
std::vector<std::uint8_t> wave_file(std::span<const std::int16_t> samples, std::uint32_t rate);

}  // namespace render_tool
