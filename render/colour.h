// The colours a person sees: the DAC's 6-bit components as the 8-bit RGB of today's displays and
// files, for the whole DAC (mode 0x13) and for the 16 attribute colours (text mode, through the
// palette registers).
//
// The widening repeats the component's top two bits below it, c << 2 | c >> 4: 0 stays 0 and 63
// becomes 255, the 64 levels rise evenly, and each is within 0.72 of the exact c * 255 / 63 (equal to
// it rounded but for ten levels, which come out one higher or lower). The narrowing of 8-bit colours,
// pc::narrow_component's (v * 63 + 127) / 255, gives every widened level back exactly.
#pragma once

#include <array>
#include <cstdint>

#include "pc/dac.h"
#include "pc/machine.h"

namespace render {

struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

constexpr std::uint8_t widen(std::uint8_t six) {
  return pc::widen_component(six);
}
constexpr Rgb8 widen(pc::Rgb6 c) {
  return {widen(c.r), widen(c.g), widen(c.b)};
}

using DacColours = std::array<Rgb8, pc::Dac::entries>;
using TextColours = std::array<Rgb8, 16>;

// The DAC's 256 colours as shown now.
DacColours dac_colours(const pc::Dac& dac);

// The 16 attribute colours as the machine shows them now (palette registers, then the DAC).
TextColours text_colours(const pc::Machine& machine);

// The 16 attribute colours as the PC starts with them: the palette registers' defaults into the text
// mode DAC the BIOS loads, whatever a program did since. ESC[0m's light grey on black is among them.
const TextColours& standard_text_colours();

}  // namespace render
