#include "tools/render/wave.h"

#include <limits>
#include <stdexcept>
#include <string_view>

namespace render_tool {

namespace {
void put_text(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}
void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> wave_file(std::span<const std::int16_t> samples, std::uint32_t rate) {
  constexpr std::uint32_t header = 44;
  constexpr std::uint32_t block = sizeof(std::int16_t);  // one channel of 16 bits
  // RIFF's sizes are 32 bits: some 12 hours at 48 kHz.
  if (samples.size() > (std::numeric_limits<std::uint32_t>::max() - header) / block)
    throw std::length_error("the sound is too long for a WAV file");
  const auto data = static_cast<std::uint32_t>(samples.size() * block);
  std::vector<std::uint8_t> out;
  out.reserve(header + data);
  put_text(out, "RIFF");
  put_le(out, header - 8 + data, 4);
  put_text(out, "WAVE");
  put_text(out, "fmt ");
  put_le(out, 16, 4);  // the chunk's size
  put_le(out, 1, 2);   // PCM
  put_le(out, 1, 2);   // channels
  put_le(out, rate, 4);
  put_le(out, rate * block, 4);  // bytes a second
  put_le(out, block, 2);
  put_le(out, 16, 2);  // bits a sample
  put_text(out, "data");
  put_le(out, data, 4);
  for (const std::int16_t s : samples) put_le(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace render_tool
