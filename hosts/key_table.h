// The PC's key codes of the keys a person presses, in one table that every display's key reading goes
// through: the terminal's decoded sequences and the window's scancodes end up here alike.
//
// The cursor and editing keys and F1-F12 are extended keys (0x00 then the scan code); Enter (keypad
// Enter too) is 0x0D, Escape 0x1B, Backspace 0x08, Tab 0x09. A typed character is itself below 0x80 and
// its code page 437 byte above, where the PC has one. Alt with a letter or a digit gives the scan code
// the PC's keyboard gives it.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace hosts {

enum class Key {
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  insert,
  del,
  back_tab,  // Shift-Tab
  ctrl_at,   // Ctrl-@ (Ctrl-2): a plain 0x00 would read as an extended key's first code
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  enter,
  escape,
  backspace,
  tab,
};

pc::Keystroke keystroke(Key key);

// F1 to F12 by number.
Key function_key(int n);

// Alt with a letter (either case) or a digit; nothing for any other character.
std::optional<pc::Keystroke> alt_keystroke(char32_t c);

// A character typed: ASCII as itself, any other character as its code page 437 byte where the PC has
// one above ASCII, nothing otherwise.
std::optional<pc::Keystroke> character_keystroke(char32_t c);

}  // namespace hosts
