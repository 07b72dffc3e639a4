// Palette fades, worked on the VGA's DAC through its ports, so that they serve in text mode and in
// mode 0x13 alike and start from whatever colours are loaded.
//
// Cost: a step reads and writes all 256 entries, eight port accesses each (index, three reads, index,
// three writes): 2048 accesses, about 6 ms at pc::timing::port_access; 64 steps make a fade of about
// 0.4 s before any pause.
#pragma once

#include <cstdint>

#include "common/platform.h"

namespace common {

inline constexpr int fade_steps = 64;

// One component one step towards black: lowered by 1, 0 stays 0.
constexpr std::uint8_t fade_down(std::uint8_t component) {
  return component == 0 ? 0 : static_cast<std::uint8_t>(component - 1);
}
// One component one step towards its target: raised by 1 whenever it differs. A value above the target
// keeps rising; the DAC keeps 6 bits, so it wraps through 0 and still arrives within 64 steps.
constexpr std::uint8_t fade_up(std::uint8_t component, std::uint8_t target) {
  return component == target ? component : static_cast<std::uint8_t>(component + 1);
}

// Fills `buffer` with the 256 current DAC entries.
void save_palette(Palette& buffer);
// 64 steps to black, with busy_wait(pause) after each step when pause is not 0.
void fade_to_black(std::uint32_t pause);
// 64 steps from the current colours up to `target`, with no pause.
void fade_in(const Palette& target);

// Single steps of the two fades.
void fade_to_black_step();
void fade_in_step(const Palette& target);

}  // namespace common
