#include "pc/vesa.h"

#include <string_view>

namespace pc::vbe {

namespace {

void put_word(std::span<std::uint8_t> block, std::size_t at, std::uint16_t value) {
  block[at] = static_cast<std::uint8_t>(value & 0xFF);
  block[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr std::string_view adapter_name = "PC super VGA, 256 KiB";

const std::array<std::uint8_t, rom_modes + 4>& rom_bytes() {
  static const auto bytes = [] {
    std::array<std::uint8_t, rom_modes + 4> b{};
    for (std::size_t i = 0; i < adapter_name.size(); ++i)
      b[rom_name + i] = static_cast<std::uint8_t>(adapter_name[i]);
    put_word(b, rom_modes, mode_640x400);
    put_word(b, rom_modes + 2, 0xFFFF);
    return b;
  }();
  return bytes;
}

}  // namespace

std::span<const std::uint8_t> rom() {
  return rom_bytes();
}

void fill_controller_info(std::span<std::uint8_t, info_bytes> block) {
  std::fill(block.begin(), block.end(), std::uint8_t{0});
  block[info_signature] = 'V';
  block[info_signature + 1] = 'E';
  block[info_signature + 2] = 'S';
  block[info_signature + 3] = 'A';
  put_word(block, info_version, version);
  put_word(block, info_name, rom_name);
  put_word(block, info_name + 2, rom_segment);
  put_word(block, info_modes, rom_modes);
  put_word(block, info_modes + 2, rom_segment);
  put_word(block, info_memory, static_cast<std::uint16_t>(memory_bytes / (64 * 1024)));
}

bool fill_mode_info(std::uint16_t mode, std::span<std::uint8_t, info_bytes> block) {
  if (mode != mode_640x400) return false;
  std::fill(block.begin(), block.end(), std::uint8_t{0});
  put_word(block, mode_attributes, attributes_of_mode);
  block[mode_window_a] = window_usable;
  block[mode_window_b] = 0;
  put_word(block, mode_granularity, granularity / 1024);
  put_word(block, mode_window_size, window_bytes / 1024);
  put_word(block, mode_segment_a, 0xA000);
  put_word(block, mode_segment_b, 0);
  put_word(block, mode_line_bytes, width);
  put_word(block, mode_width, width);
  put_word(block, mode_height, height);
  block[mode_char_width] = 8;
  block[mode_char_height] = 16;
  block[mode_planes] = 1;
  block[mode_bits_per_pixel] = 8;
  block[mode_banks] = 1;
  block[mode_memory_model] = packed_pixels;
  block[mode_bank_size] = 0;
  block[mode_image_pages] = 0;  // 256,000 bytes of 256 KiB: one page
  return true;
}

}  // namespace pc::vbe
