// Keys pressed in the window, as SDL reports them, turned into the PC's key codes through the table
// every display shares (hosts/key_table.h).
//
// The cursor and editing keys, F1-F12, Enter (keypad Enter too), Escape, Backspace and Tab come as key
// presses, by their position on the keyboard; the keypad's digits are its cursor keys while Num Lock
// is off, as on the PC. Typed characters come as text, so that the keyboard's layout and dead keys
// are the system's; those code page 437 lacks are dropped. Ctrl with a letter gives its control code
// (Ctrl-C is the break key); Alt (the left one: the right one types a layout's third level) with a
// letter or digit gives the PC's Alt scan code, and the text SDL sends for the same press is then
// not typed. Alt+Enter and F11 switch full screen on and off; the program never sees them.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "hosts/key_table.h"
#include "pc/keyboard.h"

namespace hosts::window {

// A key press (SDL_KEYDOWN) with the modifiers as it came.
KeyPress key_press(const SDL_Keysym& key);

// The keystrokes of a text input event's UTF-8 text.
std::vector<pc::Keystroke> typed(std::string_view utf8);

}  // namespace hosts::window
