// The key codes DOS hands a program (pc/keyboard.h), by the names the programs use: a character code,
// or 0x00 and then the scan code of an extended key.
#pragma once

#include <cstdint>

namespace common::keys {

inline constexpr std::uint8_t extended = 0x00;  // the scan code comes on the next read
inline constexpr std::uint8_t tab = 0x09;
inline constexpr std::uint8_t enter = 0x0D;
inline constexpr std::uint8_t escape = 0x1B;
inline constexpr std::uint8_t space = 0x20;

inline constexpr std::uint8_t scan_home = 0x47;
inline constexpr std::uint8_t scan_up = 0x48;
inline constexpr std::uint8_t scan_page_up = 0x49;
inline constexpr std::uint8_t scan_left = 0x4B;
inline constexpr std::uint8_t scan_right = 0x4D;
inline constexpr std::uint8_t scan_end = 0x4F;
inline constexpr std::uint8_t scan_down = 0x50;
inline constexpr std::uint8_t scan_page_down = 0x51;
// With Ctrl held.
inline constexpr std::uint8_t scan_ctrl_left = 0x73;
inline constexpr std::uint8_t scan_ctrl_right = 0x74;
inline constexpr std::uint8_t scan_ctrl_end = 0x75;
inline constexpr std::uint8_t scan_ctrl_page_down = 0x76;
inline constexpr std::uint8_t scan_ctrl_home = 0x77;
inline constexpr std::uint8_t scan_ctrl_page_up = 0x84;

}  // namespace common::keys
