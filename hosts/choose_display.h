// Which display a program shows its screen on, from what surrounds the process and ARTPACK_DISPLAY.
//
// Unasked, a program started on a terminal uses the terminal; with no terminal, a graphical display
// (DISPLAY or WAYLAND_DISPLAY set) gets a window, unless standard input is a pipe or a file, which
// scripts the keys of a headless run; with neither, the run is headless. ARTPACK_DISPLAY=terminal,
// window or none asks for one; a display asked for that cannot be had is refused, with the reason.
#pragma once

#include <string>

namespace hosts {

enum class DisplayKind { terminal, window, none };

struct Surroundings {
  const char* asked = nullptr;  // ARTPACK_DISPLAY; nullptr when it is not set
  bool terminal = false;        // the process has a controlling terminal
  bool graphical = false;       // a graphical display to open a window on
  bool keys_scripted = false;   // standard input is a pipe or a regular file
};

struct DisplayChoice {
  DisplayKind kind = DisplayKind::none;
  std::string refusal;  // not empty: what was asked for cannot be had, and why, in one line
};

DisplayChoice choose_display(const Surroundings& s);

inline constexpr const char* display_variable = "ARTPACK_DISPLAY";

}  // namespace hosts
