#include "hosts/choose_display.h"

#include <string_view>

namespace hosts {

DisplayChoice choose_display(const Surroundings& s) {
  const std::string_view asked = s.asked ? s.asked : "";
  const std::string prefix = std::string(display_variable) + "=" + std::string(asked) + ": ";
  if (asked.empty()) {
    if (s.terminal) return {DisplayKind::terminal, {}};
    if (s.graphical && !s.keys_scripted) return {DisplayKind::window, {}};
    return {DisplayKind::none, {}};
  }
  if (asked == "terminal") {
    if (s.terminal) return {DisplayKind::terminal, {}};
    return {DisplayKind::none, prefix + "there is no terminal to show the screen on"};
  }
  if (asked == "window") {
    if (s.graphical) return {DisplayKind::window, {}};
    return {
        DisplayKind::none,
        prefix +
            "there is no graphical display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)"};
  }
  if (asked == "none") return {DisplayKind::none, {}};
  return {DisplayKind::none, prefix + "not a display: window, terminal or none"};
}

}  // namespace hosts
