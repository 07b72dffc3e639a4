/*
 * Fades the screen's colours by reading the DAC's 256 entries back through its ports, stepping
 * each component and writing it again. The DAC itself holds the fade's progress, so a step goes on
 * from whatever the last one left there; a palette to be restored must be saved before fading out.
 */
#include "common/palette_fade.h"

#include <array>

#include "pc/dac.h"

namespace common {

namespace {
// The R, G and B of the entry being changed.
std::array<std::uint8_t, 3> fade_rgb{};

void read_entry(std::uint8_t index) {
  port_out(pc::port_dac_read_index, index);
  for (std::uint8_t& c : fade_rgb) c = port_in(pc::port_dac_data);
}

void write_components() {
  for (const std::uint8_t c : fade_rgb) port_out(pc::port_dac_data, c);
}
}  // namespace

void save_palette(Palette& buffer) {
  for (unsigned i = 0; i < 256; ++i) {
    port_out(pc::port_dac_read_index, static_cast<std::uint8_t>(i));
    // Packed R, G, B: entry 2's green lands at 3 * 2 + 1 = 7.
    for (unsigned k = 0; k < 3; ++k) buffer[3 * i + k] = port_in(pc::port_dac_data);
  }
}

void fade_to_black_step() {
  for (unsigned i = 0; i < 256; ++i) {
    const auto index = static_cast<std::uint8_t>(i);
    read_entry(index);
    for (std::uint8_t& c : fade_rgb) c = fade_down(c);
    // The three reads moved the DAC past this entry, so it must be selected again for writing.
    port_out(pc::port_dac_write_index, index);
    write_components();
  }
}

void fade_to_black(std::uint32_t pause) {
  for (int step = 0; step < fade_steps; ++step) {
    fade_to_black_step();
    if (pause != 0) busy_wait(pause);
  }
}

void fade_in_step(const Palette& target) {
  for (unsigned i = 0; i < 256; ++i) {
    const auto index = static_cast<std::uint8_t>(i);
    read_entry(index);
    port_out(pc::port_dac_write_index, index);
    for (unsigned k = 0; k < 3; ++k) fade_rgb[k] = fade_up(fade_rgb[k], target[3 * i + k]);
    write_components();
  }
}

void fade_in(const Palette& target) {
  for (int step = 0; step < fade_steps; ++step) fade_in_step(target);
}

}  // namespace common
