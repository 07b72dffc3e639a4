// The VGA DAC: 256 colour registers of three 6-bit components.
//
// Ports, as on the VGA:
//   0x3C7 write: read index (the next entry read through 0x3C9); read: DAC state (3 after a read index
//         was set, 0 after a write index).
//   0x3C8 write: write index (the next entry written through 0x3C9); read: the write index.
//   0x3C9 data: three accesses in R, G, B order; the index advances after the third. A read cycle and a
//         write cycle each keep their own index and step. Only the low 6 bits of a written value are stored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pc {

struct Rgb6 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

// A 6-bit component as 8 bits: its top two bits repeated below it, c << 2 | c >> 4, so that 0 stays 0
// and 63 becomes 255 and the 64 levels rise evenly (render/colour.h says how near each is to the exact
// c * 255 / 63).
constexpr std::uint8_t widen_component(std::uint8_t six) {
  return static_cast<std::uint8_t>((six << 2) | (six >> 4));
}

// An 8-bit component as the DAC's 6 bits, the nearest level: (v * 63 + 127) / 255, which gives every
// widened level back exactly.
constexpr std::uint8_t narrow_component(std::uint8_t eight) {
  return static_cast<std::uint8_t>((eight * 63 + 127) / 255);
}

inline constexpr std::uint16_t port_dac_read_index = 0x3C7;
inline constexpr std::uint16_t port_dac_write_index = 0x3C8;
inline constexpr std::uint16_t port_dac_data = 0x3C9;

class Dac {
 public:
  static constexpr std::size_t entries = 256;

  void write_port(std::uint16_t port, std::uint8_t value);
  std::uint8_t read_port(std::uint16_t port);

  // The BIOS block load: `count` entries from `first`, three bytes each, 6 bits kept.
  void load_block(std::size_t first, std::span<const std::uint8_t> rgb);

  Rgb6 entry(std::size_t index) const { return colours_[index & 0xFF]; }
  void set_entry(std::size_t index, Rgb6 colour);

  // Counts every change of a colour register, so that a display can tell when colours moved.
  std::uint64_t generation() const { return generation_; }

 private:
  std::array<Rgb6, entries> colours_{};
  std::uint8_t read_index_ = 0;
  std::uint8_t read_step_ = 0;
  std::uint8_t write_index_ = 0;
  std::uint8_t write_step_ = 0;
  std::array<std::uint8_t, 3> pending_{};
  std::uint8_t state_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace pc
