// The PC's key codes of the keys a person presses, in one table that every display's key reading goes
// through: the terminal's decoded sequences, the window's scancodes and the page's key names end up
// here alike; and what a press then does for the program, and the key codes as a byte stream carries
// them.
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
  // With Ctrl held: the cursor keys' own codes on the PC (a word, or a whole screen, in an editor).
  ctrl_left,
  ctrl_right,
  ctrl_home,
  ctrl_end,
  ctrl_page_up,
  ctrl_page_down,
  enter,
  escape,
  backspace,
  tab,
};

pc::Keystroke keystroke(Key key);

// F1 to F12 by number.
Key function_key(int n);

// The key with Ctrl held, where the PC gives the cursor key a code of its own with Ctrl (the arrows
// left and right, Home, End, PgUp, PgDn); the key itself otherwise.
Key with_ctrl(Key key);

// Alt with a letter (either case) or a digit; nothing for any other character.
std::optional<pc::Keystroke> alt_keystroke(char32_t c);

// A character typed: ASCII as itself, any other character as its code page 437 byte where the PC has
// one above ASCII, nothing otherwise.
std::optional<pc::Keystroke> character_keystroke(char32_t c);

// A key press on a display, as the display's own key reading makes it.
struct KeyPress {
  enum class Kind {
    none,               // nothing for the program
    keystroke,          // `key` goes to the keyboard buffer
    break_key,          // Ctrl-C
    toggle_fullscreen,  // the display's own: full screen on or off
    toggle_sound,       // the display's own: the sound off or on (Ctrl-F12)
  };
  Kind kind = Kind::none;
  pc::Keystroke key;
  bool swallow_text = false;  // the text this press also brings is not typed (a window's Alt keys)
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Carries a press out for the program: its keystroke into the keyboard buffer (a full buffer drops it,
// as the PC's does), the break key ending the run with the break key's status. True when the press is
// the display's own, for the display to carry out.
bool deliver(const KeyPress& press, pc::KeyboardBuffer& buffer);

// Key codes as a byte stream carries them (scripted standard input, the render tool's keys): a byte a
// key, 0x00 then the scan code for an extended key.
class KeyCodeReader {
 public:
  // Takes the next byte; the keystroke once one is whole.
  std::optional<pc::Keystroke> take(std::uint8_t byte);

 private:
  bool extended_ = false;  // a 0x00 came: the scan code is next
};

}  // namespace hosts
