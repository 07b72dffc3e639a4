/*
 * Chooses how colours and images are sent to the terminal. The colour choice needs the environment
 * alone and takes the first hint that matches. The image choice needs the terminal's answers:
 * note_reply gathers them into Replies one event at a time, and image_form then weighs them with
 * the geometry.
 */
#include "hosts/terminal_caps.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace hosts::terminal {

namespace {
// A variable set to the empty string counts as not set.
bool set(const Environment& env, const char* name) {
  const char* v = env(name);
  return v != nullptr && *v != '\0';
}
std::string value(const Environment& env, const char* name) {
  const char* v = env(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

ColourForm colour_form(const Environment& env) {
  const std::string colorterm = value(env, "COLORTERM");
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourForm::direct;
  if (set(env, "TMUX")) return ColourForm::direct;

  // Variables that terminals with 24-bit colour set for their children.
  for (const char* name :
       {"KITTY_WINDOW_ID", "WEZTERM_PANE", "KONSOLE_VERSION", "XTERM_VERSION", "WT_SESSION"}) {
    if (set(env, name)) return ColourForm::direct;
  }
  // atoi reads text without a leading number as 0, which fails the test; "5202" passes.
  if (const char* vte = env("VTE_VERSION"); vte && std::atoi(vte) >= 3600) return ColourForm::direct;

  const std::string term = value(env, "TERM");
  if (term.ends_with("-direct") || term.find("truecolor") != std::string::npos) return ColourForm::direct;
  static constexpr std::array<std::string_view, 6> direct_terms = {"xterm-kitty", "foot",    "wezterm",
                                                                   "alacritty",   "contour", "xterm-ghostty"};
  // Matched as prefixes, so a longer name such as "foot-extra" passes too.
  for (const std::string_view t : direct_terms) {
    if (term.starts_with(t)) return ColourForm::direct;
  }
  const std::string program = value(env, "TERM_PROGRAM");
  if (program == "WezTerm" || program == "tmux" || program == "vscode" || program == "ghostty") {
    return ColourForm::direct;
  }
  return ColourForm::indexed;
}

bool note_reply(const InputEvent& event, Replies& replies) {
  switch (event.kind) {
    case InputKind::keyboard_protocol:
      replies.keyboard_protocol = true;
      return true;
    case InputKind::graphics_reply:
      // Only the single value 1 counts, and once true it stays true whatever a later reply holds.
      replies.graphics_ok = replies.graphics_ok || event.values == std::vector{1};
      return true;
    // Values {62, 4, 22} turn sixels on, while {4} does not, its only value being the class. An
    // empty list is searched from its end, so the iterator never steps past it.
    case InputKind::device_attributes:
      replies.attributes = true;
      // The first value is the terminal's class; the rest are what it offers, 4 being sixels.
      replies.sixels = std::find(event.values.begin() + (event.values.empty() ? 0 : 1), event.values.end(),
                                 4) != event.values.end();
      return true;
    case InputKind::cell_size:
      if (event.values.size() == 2 && event.values[0] > 0 && event.values[1] > 0) {
        // Height comes first: {16, 8} is a cell 16 high and 8 wide.
        replies.cell_height = event.values[0];
        replies.cell_width = event.values[1];
      }
      // A reply with unusable sizes is still a reply, so the caller does not take it for a key.
      return true;
    case InputKind::key:
    case InputKind::break_key:
      return false;
  }
  return false;
}

ImageForm image_form(const Replies& replies, const Geometry& geometry) {
  if (replies.graphics_ok) return ImageForm::kitty;
  // Width and height must both come from the same source; one from each does not count.
  const bool cell_size = (geometry.cell_width > 0 && geometry.cell_height > 0) ||
                         (replies.cell_width > 0 && replies.cell_height > 0);
  if (replies.sixels && cell_size) return ImageForm::sixels;
  return ImageForm::symbols;
}

}  // namespace hosts::terminal
