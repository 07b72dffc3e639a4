#include "pc/dac.h"

namespace pc {

namespace {
constexpr std::uint8_t six_bits(std::uint8_t v) {
  return static_cast<std::uint8_t>(v & 0x3F);
}

std::uint8_t component(const Rgb6& c, int step) {
  return step == 0 ? c.r : step == 1 ? c.g : c.b;
}
}  // namespace

void Dac::set_entry(std::size_t index, Rgb6 colour) {
  colour = {six_bits(colour.r), six_bits(colour.g), six_bits(colour.b)};
  Rgb6& slot = colours_[index & 0xFF];
  if (slot != colour) {
    slot = colour;
    ++generation_;
  }
}

void Dac::write_port(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case port_dac_read_index:
      read_index_ = value;
      read_step_ = 0;
      state_ = 3;
      break;
    case port_dac_write_index:
      write_index_ = value;
      write_step_ = 0;
      state_ = 0;
      break;
    case port_dac_data:
      pending_[write_step_] = six_bits(value);
      if (++write_step_ == 3) {
        set_entry(write_index_, {pending_[0], pending_[1], pending_[2]});
        write_step_ = 0;
        ++write_index_;  // wraps from 255 to 0 as the 8-bit index register does
      }
      break;
    default:
      break;
  }
}

std::uint8_t Dac::read_port(std::uint16_t port) {
  switch (port) {
    case port_dac_read_index:
      return state_;
    case port_dac_write_index:
      return write_index_;
    case port_dac_data: {
      const std::uint8_t v = component(colours_[read_index_], read_step_);
      if (++read_step_ == 3) {
        read_step_ = 0;
        ++read_index_;
      }
      return v;
    }
    default:
      return 0xFF;  // nothing answers: the bus floats high
  }
}

void Dac::load_block(std::size_t first, std::span<const std::uint8_t> rgb) {
  for (std::size_t i = 0; i + 3 <= rgb.size() && i / 3 < entries; i += 3) {
    set_entry(first + i / 3, {rgb[i], rgb[i + 1], rgb[i + 2]});
  }
}

}  // namespace pc
