// The C0 control bytes the console driver knows, by their ECMA-48 names (section 8.3.n beside each). The
// parser decides from these which bytes are controls; the console decides what each one does.
#pragma once

#include <cstdint>

namespace pc::c0 {

inline constexpr std::uint8_t bel = 0x07;  // BEL, bell (8.3.3)
inline constexpr std::uint8_t bs = 0x08;   // BS, backspace (8.3.5)
inline constexpr std::uint8_t ht = 0x09;   // HT, character tabulation (8.3.60)
inline constexpr std::uint8_t lf = 0x0A;   // LF, line feed (8.3.74)
inline constexpr std::uint8_t cr = 0x0D;   // CR, carriage return (8.3.15)
inline constexpr std::uint8_t esc = 0x1B;  // ESC, escape (8.3.48)

}  // namespace pc::c0
