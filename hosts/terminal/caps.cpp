#include "hosts/terminal/caps.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "hosts/terminal/sequences.h"

namespace hosts::terminal {

namespace {
bool set(const Environment& env, const char* name) {
  const char* v = env(name);
  return v != nullptr && *v != '\0';
}
std::string value(const Environment& env, const char* name) {
  const char* v = env(name);
  return v ? std::string(v) : std::string();
}

// A TERM that names a terminal with 24-bit colour, whatever its entry says (or where it has none).
bool names_direct_terminal(const std::string& term) {
  if (term.ends_with("-direct") || term.find("truecolor") != std::string::npos) return true;
  static constexpr std::array<std::string_view, 6> direct_terms = {"xterm-kitty", "foot",    "wezterm",
                                                                   "alacritty",   "contour", "xterm-ghostty"};
  return std::any_of(direct_terms.begin(), direct_terms.end(),
                     [&term](std::string_view t) { return term.starts_with(t); });
}

// The palette the type has when it has no 24-bit colour.
ColourForm palette_form(const std::string& term, const TermInfo& info) {
  if (info.found) return info.colours >= 256 ? ColourForm::indexed : ColourForm::ansi16;
  // No entry: the name may still say.
  if (term.ends_with("-256color")) return ColourForm::indexed;
  static constexpr std::array<std::string_view, 3> few_suffixes = {"-16color", "-8color", "-88color"};
  static constexpr std::array<std::string_view, 4> few_names = {"linux", "screen", "tmux", "xterm"};
  if (std::any_of(few_suffixes.begin(), few_suffixes.end(),
                  [&](std::string_view s) { return term.ends_with(s); }) ||
      std::find(few_names.begin(), few_names.end(), term) != few_names.end()) {
    return ColourForm::ansi16;
  }
  return ColourForm::indexed;
}

// Variables that terminals with 24-bit colour set for their children (and that their children's
// children inherit, wherever they run).
bool inherited_direct(const Environment& env) {
  const std::string colorterm = value(env, "COLORTERM");
  if (colorterm == "truecolor" || colorterm == "24bit") return true;
  for (const char* name :
       {"KITTY_WINDOW_ID", "WEZTERM_PANE", "KONSOLE_VERSION", "XTERM_VERSION", "WT_SESSION"}) {
    if (set(env, name)) return true;
  }
  if (const char* vte = env("VTE_VERSION"); vte && std::atoi(vte) >= 3600) return true;
  const std::string program = value(env, "TERM_PROGRAM");
  return program == "WezTerm" || program == "vscode" || program == "ghostty";
}
}  // namespace

bool inside_tmux(const Environment& env) {
  const std::string term = value(env, "TERM");
  // tmux sets TMUX and GNU screen STY, each for its own children; TERM says which is the nearer where
  // both are set (tmux's own default TERM was screen's).
  if (term.starts_with("tmux")) return true;
  if (term.starts_with("screen")) return set(env, "TMUX") && !set(env, "STY");
  return set(env, "TMUX") && !set(env, "STY");
}

Front front_of(const Environment& env) {
  const std::string term = value(env, "TERM");
  if (term.starts_with("screen") || term.starts_with("tmux") || set(env, "TMUX") || set(env, "STY")) {
    return Front::multiplexer;
  }
  if (term == "linux" || term.starts_with("linux-")) return Front::console;
  return Front::emulator;
}

ColourForm colour_form(const Environment& env, const TermInfo& info, std::optional<bool> colour_kept) {
  const std::string term = value(env, "TERM");
  if (info.direct || names_direct_terminal(term)) return ColourForm::direct;
  // tmux takes 24-bit colour from its panes whatever their TERM, and turns it into what the terminal
  // in front of it shows.
  if (inside_tmux(env)) return ColourForm::direct;
  const ColourForm palette = palette_form(term, info);
  // GNU screen passes on what its TERM names; the console has its 16 colours. Neither is asked, and
  // neither set the variables it inherited.
  if (front_of(env) != Front::emulator) return palette;
  if (colour_kept) return *colour_kept ? ColourForm::direct : palette;
  return inherited_direct(env) ? ColourForm::direct : palette;
}

bool alternate_screen_uncertain(Front front, const TermInfo& info) {
  return front == Front::multiplexer || (info.found && !info.alternate_screen);
}

std::string capability_queries(Front front) {
  std::string queries;
  // No multiplexer is known to pass these on: each would reach the multiplexer itself, which takes
  // an APC string as the window's title and sends a DCS string's text to the terminal outside.
  if (front == Front::emulator) {
    queries += seq::keyboard_protocol_query;
    queries += seq::graphics_query;
    queries += seq::cell_size_query;
    queries += seq::colour_query;
  }
  queries += seq::device_attributes_query;
  return queries;
}

bool note_reply(const InputEvent& event, Replies& replies) {
  switch (event.kind) {
    case InputKind::keyboard_protocol:
      replies.keyboard_protocol = true;
      return true;
    case InputKind::graphics_reply:
      replies.graphics_ok = replies.graphics_ok || event.values == std::vector{1};
      return true;
    case InputKind::device_attributes:
      replies.attributes = true;
      // The first value is the terminal's class; the rest are what it offers, 4 being sixels.
      replies.sixels = std::find(event.values.begin() + (event.values.empty() ? 0 : 1), event.values.end(),
                                 4) != event.values.end();
      return true;
    case InputKind::cell_size:
      if (event.values.size() == 2 && event.values[0] > 0 && event.values[1] > 0) {
        replies.cell_height = event.values[0];
        replies.cell_width = event.values[1];
      }
      return true;
    case InputKind::sgr_report:
      // Refused (no values): nothing learnt. Otherwise the background is 48;2 (or 48:2) if the terminal
      // kept the colour as it was given, and something else (48;5;n, nothing) if it did not.
      if (!event.values.empty()) {
        const auto& v = event.values;
        replies.colour_kept =
            std::adjacent_find(v.begin(), v.end(), [](int a, int b) { return a == 48 && b == 2; }) != v.end();
      }
      return true;
    case InputKind::key:
    case InputKind::break_key:
    case InputKind::toggle_sound:
      return false;
  }
  return false;
}

ImageForm image_form(const Replies& replies, const Geometry& geometry) {
  if (replies.graphics_ok) return ImageForm::kitty;
  const bool cell_size = (geometry.cell_width > 0 && geometry.cell_height > 0) ||
                         (replies.cell_width > 0 && replies.cell_height > 0);
  if (replies.sixels && cell_size) return ImageForm::sixels;
  return ImageForm::symbols;
}

}  // namespace hosts::terminal
