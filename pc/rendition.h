// The colours the console draws in (its pen) and how SGR changes them.
//
// The attribute byte is the PC's: foreground in bits 0-3 (bit 3 the bright bit), background in bits 4-6,
// bit 7 blink. Whether bit 7 blinks or brightens the background is the displayer's choice, never the
// console's: SGR 5 sets it either way.
#pragma once

#include <cstdint>

#include "pc/ansi_parser.h"

namespace pc {

inline constexpr std::uint8_t default_attribute = 0x07;

struct Pen {
  std::uint8_t attribute = default_attribute;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// SGR, every parameter in order (pc/console.h lists them).
void select_graphic_rendition(Pen& pen, const CsiSequence& seq);

}  // namespace pc
