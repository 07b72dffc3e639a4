// The video BIOS's extension for the super VGA's modes (int 10h AH=4Fh), version 1.2, with the one mode
// this adapter's 256 KiB of display memory offers beyond the VGA's: 640x400 in 256 colours, VBE mode
// 100h, one byte a pixel through the DAC, 640 bytes a line.
//
// The 256,000 bytes of the frame do not fit the 64 KiB at segment 0xA000: the program reaches them
// through window A, 64 KiB of display memory at a time, placed at a multiple of the window's
// granularity (64 KiB) by function 05h. Window B is absent.
//
// Functions, AL in AX=4Fxxh; each returns its status in AX: 004Fh done, 014Fh failed, 034Fh not in the
// mode the adapter is in (AL=4Fh: the function is supported).
//   00h  controller information into ES:DI, 256 bytes: "VESA", the version (0102h), a far pointer to the
//        adapter's name, the capabilities (none: a 6-bit DAC), a far pointer to the list of modes (words,
//        FFFFh ending it), the display memory in 64 KiB blocks. The name and the list are in the BIOS's
//        ROM at segment 0xC000, which a program reads as any other memory.
//   01h  mode information of mode CX into ES:DI, 256 bytes (the offsets below); 014Fh for a mode not
//        offered.
//   02h  set mode BX: 100h, or a VGA mode (below 100h) as AH=00h sets it; bit 15 keeps display memory
//        as it was. Bit 14 (a linear frame buffer, VBE 2.0) fails: this BIOS has none.
//   03h  the current mode into BX: 100h, or the VGA's mode number.
//   05h  BH=00h: window BL's position to DX (granularity units); BH=01h: its position into DX. Window
//        B, or a position past display memory, fails; 034Fh outside mode 100h.
//
// Under AH=00h the mode is this BIOS's own number 5Ch, the number it keeps in the data area (0040:0049)
// for the mode, as adapters of the time did for modes of their own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

inline constexpr std::uint8_t mode_super_graphics = 0x5C;  // 640x400 in 256 colours, as AH=00h sets it
constexpr bool super_mode(std::uint8_t mode) {
  return mode == mode_super_graphics;
}

namespace vbe {

inline constexpr std::uint16_t status_done = 0x004F;
inline constexpr std::uint16_t status_failed = 0x014F;
inline constexpr std::uint16_t status_wrong_mode = 0x034F;

inline constexpr std::uint16_t mode_640x400 = 0x100;
inline constexpr std::uint16_t keep_memory = 0x8000;    // bit 15 of 02h's mode
inline constexpr std::uint16_t linear_buffer = 0x4000;  // bit 14

inline constexpr int width = 640;
inline constexpr int height = 400;
inline constexpr std::size_t frame_bytes = static_cast<std::size_t>(width) * height;  // 256,000
inline constexpr std::size_t memory_bytes = 256 * 1024;
inline constexpr std::size_t window_bytes = 64 * 1024;
inline constexpr std::size_t granularity = 64 * 1024;
inline constexpr std::uint16_t window_positions = memory_bytes / granularity;  // 4
inline constexpr std::size_t info_bytes = 256;
inline constexpr std::uint16_t version = 0x0102;

// The ROM at segment 0xC000 where 00h's far pointers lead: the adapter's name, a NUL after it, at
// rom_name; the modes at rom_modes.
inline constexpr std::uint16_t rom_segment = 0xC000;
inline constexpr std::uint16_t rom_name = 0x0100;
inline constexpr std::uint16_t rom_modes = 0x0140;

// Controller information (00h), offsets into the 256 bytes.
inline constexpr std::size_t info_signature = 0x00;     // 4 bytes
inline constexpr std::size_t info_version = 0x04;       // word
inline constexpr std::size_t info_name = 0x06;          // far pointer, offset first
inline constexpr std::size_t info_capabilities = 0x0A;  // double word
inline constexpr std::size_t info_modes = 0x0E;         // far pointer
inline constexpr std::size_t info_memory = 0x12;        // word, 64 KiB blocks

// Mode information (01h), offsets into the 256 bytes.
inline constexpr std::size_t mode_attributes = 0x00;         // word: supported, extended, colour, graphics
inline constexpr std::size_t mode_window_a = 0x02;           // byte: exists, readable, writable
inline constexpr std::size_t mode_window_b = 0x03;           // byte
inline constexpr std::size_t mode_granularity = 0x04;        // word, KiB
inline constexpr std::size_t mode_window_size = 0x06;        // word, KiB
inline constexpr std::size_t mode_segment_a = 0x08;          // word
inline constexpr std::size_t mode_segment_b = 0x0A;          // word
inline constexpr std::size_t mode_line_bytes = 0x10;         // word
inline constexpr std::size_t mode_width = 0x12;              // word, pixels
inline constexpr std::size_t mode_height = 0x14;             // word, lines
inline constexpr std::size_t mode_char_width = 0x16;         // byte
inline constexpr std::size_t mode_char_height = 0x17;        // byte
inline constexpr std::size_t mode_planes = 0x18;             // byte
inline constexpr std::size_t mode_bits_per_pixel = 0x19;     // byte
inline constexpr std::size_t mode_banks = 0x1A;              // byte
inline constexpr std::size_t mode_memory_model = 0x1B;       // byte: 4, packed pixels
inline constexpr std::size_t mode_bank_size = 0x1C;          // byte, KiB
inline constexpr std::size_t mode_image_pages = 0x1D;        // byte, less one
inline constexpr std::uint16_t attributes_of_mode = 0x001B;  // supported, extended, colour, graphics
inline constexpr std::uint8_t window_usable = 0x07;          // exists, readable, writable
inline constexpr std::uint8_t packed_pixels = 4;

// A little-endian word of a block the BIOS filled.
constexpr std::uint16_t word_at(std::span<const std::uint8_t> block, std::size_t at) {
  return static_cast<std::uint16_t>(block[at] | block[at + 1] << 8);
}

// The adapter's display memory and window A's position, which mode 100h shows and 05h moves.
class Memory {
 public:
  Memory() : bytes_(memory_bytes, 0) {}

  void clear() { std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0}); }
  // The 64 KiB window A shows at segment 0xA000.
  std::span<std::uint8_t> window() {
    return std::span(bytes_).subspan(static_cast<std::size_t>(position_) * granularity, window_bytes);
  }
  std::uint16_t position() const { return position_; }
  bool set_position(std::uint16_t position) {
    if (position >= window_positions) return false;
    position_ = position;
    return true;
  }
  // The frame as shown: line after line from the start of display memory.
  std::span<const std::uint8_t> frame() const { return std::span(bytes_).first(frame_bytes); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint16_t position_ = 0;
};

// The 00h and 01h blocks, as the BIOS fills them; false from mode_info for a mode not offered.
void fill_controller_info(std::span<std::uint8_t, info_bytes> block);
bool fill_mode_info(std::uint16_t mode, std::span<std::uint8_t, info_bytes> block);
// The BIOS ROM's bytes at segment 0xC000, from offset 0: the name and the list of modes.
std::span<const std::uint8_t> rom();

}  // namespace vbe
}  // namespace pc
