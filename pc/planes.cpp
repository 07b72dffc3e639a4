#include "pc/planes.h"

#include <algorithm>

namespace pc {

namespace {
std::uint8_t rotated(std::uint8_t value, int by) {
  by &= 7;
  return by == 0 ? value : static_cast<std::uint8_t>(value >> by | value << (8 - by));
}

std::uint8_t combined(std::uint8_t value, std::uint8_t latch, int function) {
  switch (function & 3) {
    case 1:
      return value & latch;
    case 2:
      return value | latch;
    case 3:
      return value ^ latch;
    default:
      return value;
  }
}

std::uint8_t all_or_none(std::uint8_t colour, int plane) {
  return (colour >> plane & 1) != 0 ? 0xFF : 0x00;
}
}  // namespace

void Planes::reset() {
  std::fill(memory_.begin(), memory_.end(), 0);
  latches_.fill(0);
  sequencer_.fill(0);
  graphics_.fill(0);
  sequencer_[sequencer_map_mask] = 0x0F;
  graphics_[graphics_colour_dont_care] = 0x0F;
  graphics_[graphics_bit_mask] = 0xFF;
  sequencer_index_ = 0;
  graphics_index_ = 0;
}

void Planes::write_port(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case port_sequencer_index:
      sequencer_index_ = value;
      break;
    case port_sequencer_data:
      if (sequencer_index_ < sequencer_.size()) sequencer_[sequencer_index_] = value;
      break;
    case port_graphics_index:
      graphics_index_ = value;
      break;
    case port_graphics_data:
      if (graphics_index_ < graphics_.size()) graphics_[graphics_index_] = value;
      break;
    default:
      break;
  }
}

std::uint8_t Planes::read_port(std::uint16_t port) const {
  switch (port) {
    case port_sequencer_index:
      return sequencer_index_;
    case port_sequencer_data:
      return sequencer(sequencer_index_);
    case port_graphics_index:
      return graphics_index_;
    case port_graphics_data:
      return graphics(graphics_index_);
    default:
      return 0xFF;
  }
}

void Planes::store(std::size_t offset, std::uint8_t value) {
  if (offset >= plane_bytes) return;
  const int write_mode = graphics_[graphics_mode] & 3;
  const int function = graphics_[graphics_data_rotate] >> 3 & 3;
  const std::uint8_t rotated_value = rotated(value, graphics_[graphics_data_rotate] & 7);
  const std::uint8_t set_reset = graphics_[graphics_set_reset] & 0x0F;
  const std::uint8_t enable = graphics_[graphics_enable_set_reset] & 0x0F;
  std::uint8_t mask = graphics_[graphics_bit_mask];
  if (write_mode == 3) mask &= rotated_value;
  for (int p = 0; p < count; ++p) {
    if ((sequencer_[sequencer_map_mask] >> p & 1) == 0) continue;
    const std::uint8_t latch = latches_[p];
    std::uint8_t result = latch;
    switch (write_mode) {
      case 0: {
        const std::uint8_t source = (enable >> p & 1) != 0 ? all_or_none(set_reset, p) : rotated_value;
        result = combined(source, latch, function);
        break;
      }
      case 1:
        at(p, offset) = latch;
        continue;
      case 2:
        result = combined(all_or_none(value, p), latch, function);
        break;
      default:  // 3
        result = combined(all_or_none(set_reset, p), latch, function);
        break;
    }
    at(p, offset) = static_cast<std::uint8_t>((result & mask) | (latch & ~mask));
  }
}

std::uint8_t Planes::load(std::size_t offset) {
  if (offset >= plane_bytes) return 0xFF;
  for (int p = 0; p < count; ++p) latches_[p] = at(p, offset);
  if ((graphics_[graphics_mode] & 0x08) == 0) return latches_[graphics_[graphics_read_map_select] & 3];
  const std::uint8_t compare = graphics_[graphics_colour_compare];
  const std::uint8_t care = graphics_[graphics_colour_dont_care];
  std::uint8_t matches = 0xFF;
  for (int p = 0; p < count; ++p) {
    if ((care >> p & 1) == 0) continue;
    matches &= static_cast<std::uint8_t>(~(latches_[p] ^ all_or_none(compare, p)));
  }
  return matches;
}

}  // namespace pc
