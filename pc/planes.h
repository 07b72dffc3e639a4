// The VGA's display memory as its 16-colour graphics modes use it: four bit planes of 64 KiB at
// segment 0xA000, one bit of each pixel's colour in each (plane 0 bit 0 ... plane 3 bit 3), eight pixels
// a byte with bit 7 the leftmost. A store by the processor reaches the planes through the sequencer's
// map mask and the graphics controller; a load fills the four latches and returns what the read mode says.
//
// Sequencer, index port 0x3C4, data port 0x3C5:
//   index 2  map mask: bits 0-3 enable the store into planes 0-3.
// Graphics controller, index port 0x3CE, data port 0x3CF:
//   index 0  set/reset: bits 0-3, a plane's bit for every pixel of a store where enabled (index 1).
//   index 1  enable set/reset: bits 0-3; a plane whose bit is set takes set/reset's bit in write mode 0.
//   index 2  colour compare: bits 0-3, the colour read mode 1 compares each pixel with.
//   index 3  data rotate: bits 0-2 rotate the processor's byte right before write modes 0 and 3 use it;
//            bits 3-4 the function that combines the byte with the latches: 0 replace, 1 AND, 2 OR,
//            3 XOR.
//   index 4  read map select: bits 0-1, the plane read mode 0 returns.
//   index 5  graphics mode: bits 0-1 the write mode, bit 3 the read mode.
//   index 7  colour don't care: bits 0-3; a plane whose bit is clear matches any colour in read mode 1.
//   index 8  bit mask: a set bit lets the store change that pixel; a clear one keeps the latch's.
//
// Write modes: 0, each plane takes the rotated byte (or set/reset's bit where enabled) through the
// function and the bit mask; 1, each plane takes its latch (a copy of what a load read); 2, the byte's
// bits 0-3 are a colour, each plane its bit for the pixels the bit mask lets through, through the
// function; 3, set/reset's colour for the pixels the rotated byte AND the bit mask let through.
// Read modes: 0, the latch of the plane read map select names; 1, a bit set for each pixel whose colour
// matches colour compare in the planes colour don't care keeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

inline constexpr std::uint16_t port_sequencer_index = 0x3C4;
inline constexpr std::uint16_t port_sequencer_data = 0x3C5;
inline constexpr std::uint16_t port_graphics_index = 0x3CE;
inline constexpr std::uint16_t port_graphics_data = 0x3CF;

inline constexpr std::uint8_t sequencer_map_mask = 2;
inline constexpr std::uint8_t graphics_set_reset = 0;
inline constexpr std::uint8_t graphics_enable_set_reset = 1;
inline constexpr std::uint8_t graphics_colour_compare = 2;
inline constexpr std::uint8_t graphics_data_rotate = 3;
inline constexpr std::uint8_t graphics_read_map_select = 4;
inline constexpr std::uint8_t graphics_mode = 5;
inline constexpr std::uint8_t graphics_colour_dont_care = 7;
inline constexpr std::uint8_t graphics_bit_mask = 8;

class Planes {
 public:
  static constexpr std::size_t plane_bytes = 0x10000;
  static constexpr int count = 4;

  // The registers as a mode set leaves them: every plane written, write and read mode 0, the bit mask
  // open, nothing rotated or combined; and the planes cleared.
  void reset();

  bool owns_port(std::uint16_t port) const {
    return port == port_sequencer_index || port == port_sequencer_data || port == port_graphics_index ||
           port == port_graphics_data;
  }
  void write_port(std::uint16_t port, std::uint8_t value);
  std::uint8_t read_port(std::uint16_t port) const;

  // A processor store at `offset` of segment 0xA000, and a load; offsets past 64 KiB reach nothing.
  void store(std::size_t offset, std::uint8_t value);
  std::uint8_t load(std::size_t offset);

  // The colour (0-15) of pixel `x` of the line that starts at byte `line_start`, whatever the registers
  // say: what the display reads out of the planes.
  std::uint8_t pixel(std::size_t line_start, int x) const {
    const std::size_t at = line_start + static_cast<std::size_t>(x >> 3);
    const int bit = 7 - (x & 7);
    std::uint8_t c = 0;
    for (int p = 0; p < count; ++p) c |= static_cast<std::uint8_t>(((plane(p)[at] >> bit) & 1) << p);
    return c;
  }
  std::span<const std::uint8_t, plane_bytes> plane(int p) const {
    return std::span<const std::uint8_t, plane_bytes>(memory_.data() + (p & 3) * plane_bytes, plane_bytes);
  }
  std::uint8_t sequencer(std::uint8_t index) const {
    return index < sequencer_.size() ? sequencer_[index] : 0;
  }
  std::uint8_t graphics(std::uint8_t index) const { return index < graphics_.size() ? graphics_[index] : 0; }

 private:
  // The four planes one after the other, in the heap: 256 KiB that a machine on a small stack (the
  // page's) could not hold.
  std::vector<std::uint8_t> memory_ = std::vector<std::uint8_t>(count * plane_bytes);
  std::uint8_t& at(int p, std::size_t offset) {
    return memory_[static_cast<std::size_t>(p) * plane_bytes + offset];
  }
  std::array<std::uint8_t, count> latches_{};
  std::array<std::uint8_t, 5> sequencer_{};
  std::array<std::uint8_t, 9> graphics_{};
  std::uint8_t sequencer_index_ = 0;
  std::uint8_t graphics_index_ = 0;
};

}  // namespace pc
