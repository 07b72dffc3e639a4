// Keys pressed on the page, as its keyboard events name them (KeyboardEvent.key and the modifier
// flags), turned into the PC's key codes through the table every display shares (hosts/key_table.h).
//
// The cursor and editing keys, F1-F12, Enter, Escape, Backspace and Tab come by their names ("ArrowUp",
// "PageDown", "F5"); with Num Lock off the browser names the keypad's digits as its cursor keys, as on
// the PC. A typed character comes as itself, in the keyboard's layout with its dead keys already
// applied; one code page 437 lacks is dropped. Ctrl with a letter gives its control code (Ctrl-C is the
// break key); Alt with a letter or digit gives the PC's Alt scan code. Ctrl and Alt together, as
// AltGr reports itself on some systems, type the character the layout gives. Modifier keys on their
// own, and names the PC has no key for, give nothing.
#pragma once

#include <string_view>

#include "hosts/key_table.h"
#include "pc/keyboard.h"

namespace hosts::web {

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// A keydown event's `key` (UTF-8) with its modifiers.
KeyPress key_press(std::string_view key, Modifiers modifiers);

}  // namespace hosts::web
