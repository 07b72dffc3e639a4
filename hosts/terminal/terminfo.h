// What the terminfo database says of a terminal type, read through ncurses' terminfo library
// (TERMINFO, ~/.terminfo and the system database, as every curses program finds them).
#pragma once

#include <string>

namespace hosts::terminal {

struct TermInfo {
  bool found = false;              // the database has an entry for the type
  int colours = -1;                // colors#, -1 where the entry has none
  bool direct = false;             // 24-bit colour: RGB or Tc, or 2^24 colours
  bool alternate_screen = false;   // smcup: the type has a screen to switch to
  bool cursor_addressing = false;  // cup: the cursor can be put anywhere, which drawing the screen needs
};

TermInfo look_up_terminfo(const std::string& term);

}  // namespace hosts::terminal
