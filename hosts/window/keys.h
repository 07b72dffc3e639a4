// Keys pressed in the window, as SDL reports them, turned into the PC's key codes through the table
// every display shares (hosts/key_table.h).
//
// The cursor and editing keys, F1-F12, Enter (keypad Enter too), Escape, Backspace and Tab come as key
// presses, by their position on the keyboard; the keypad's digits are its cursor keys while Num Lock
// is off, as on the PC. Typed characters come as text, so that the keyboard's layout and dead keys
// are the system's; those code page 437 lacks are dropped. Ctrl with a letter gives its control code
// (Ctrl-C is the break key); Alt (the left one: the right one types a layout's third level) with a
// letter or digit gives the PC's Alt scan code, and the text SDL sends for the same press is then
// not typed. Alt+Enter and F11 switch full screen on and off, Ctrl-F12 the sound; the program never sees
// them.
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

// The mouse as a DOS program without a mouse driver can take it: a notch of the wheel is three rows
// (Up or Down, Left or Right across), as a terminal's alternate scroll sends them, and a drag with the
// left button moves what is under the pointer with it, a cursor key for each cell it passes.
inline constexpr int rows_a_notch = 3;
std::vector<pc::Keystroke> wheel_keys(int notches_across, int notches_down);

class Drag {
 public:
  void press(int x, int y);
  void release() { pressed_ = false; }
  // The keys for a move of the pointer to (x, y), cells `cell_width` x `cell_height` window pixels.
  std::vector<pc::Keystroke> move(int x, int y, int cell_width, int cell_height);

 private:
  bool pressed_ = false;
  int x_ = 0;  // where the last key was given for
  int y_ = 0;
};

}  // namespace hosts::window
