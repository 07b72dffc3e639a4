#include "hosts/terminal/terminfo.h"

// Last and alone in this file: <term.h> defines a macro for every capability name (columns, lines, ...).
#include <curses.h>
#include <term.h>

namespace hosts::terminal {

namespace {
// tigetstr's answer for a capability that is not a string: never a real string.
const char* const not_a_string = reinterpret_cast<const char*>(-1);

bool has_string(const char* name) {
  const char* s = tigetstr(name);
  return s != nullptr && s != not_a_string && *s != '\0';
}
}  // namespace

TermInfo look_up_terminfo(const std::string& term) {
  TermInfo info;
  if (term.empty()) return info;
  TERMINAL* const previous = cur_term;
  int error = 0;
  // The descriptor is only asked for the window size, which is not read here: none is given.
  if (setupterm(term.c_str(), -1, &error) != OK) {
    set_curterm(previous);
    return info;
  }
  TERMINAL* const entry = cur_term;
  info.found = true;
  info.colours = tigetnum("colors");
  // RGB may be a flag, a number of bits or a string of bits in an entry; Tc is tmux's own flag.
  info.direct = tigetflag("RGB") == 1 || tigetflag("Tc") == 1 || tigetnum("RGB") > 0 || has_string("RGB") ||
                info.colours >= (1 << 24);
  info.alternate_screen = has_string("smcup");
  info.cursor_addressing = has_string("cup");
  set_curterm(previous);
  del_curterm(entry);
  return info;
}

}  // namespace hosts::terminal
