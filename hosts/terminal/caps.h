// What the terminal in front of the program can do: from its TERM and the terminfo entry that names,
// from its answers to the start-up queries, and last from variables it may have inherited.
//
// The terminal in front is not always the one a person looks at. Inside a multiplexer (TERM of
// screen* or tmux*, or its variable TMUX or STY set) the multiplexer is the terminal: it parses what
// the program sends, redraws it on the terminal outside, and passes on what its TERM names, whatever
// that outside terminal can do. Variables such as COLORTERM or XTERM_VERSION come down from the
// terminal outside and say nothing of it.
//
// 24-bit colour: a terminfo entry that has it (RGB, Tc, colors#16777216, a -direct name) or a TERM
// that names a terminal known to have it; inside tmux always, as tmux takes 24-bit colour from its
// panes whatever their TERM and turns it into what the terminal in front of it can show; outside a
// multiplexer and the Linux console also the terminal's own answer to the SGR setting query, and
// failing an answer the variables terminals with 24-bit colour set for their children. Otherwise
// (GNU screen, which passes colours on as its TERM names them) the 256-colour palette, or the 16 ANSI
// colours where terminfo (or, without an entry, the TERM name) gives fewer than 256.
//
// Images: kitty graphics when the terminal answered the graphics query with OK, sixels when its device
// attributes list them (4) and the cell size in pixels is known; otherwise block symbols only. The
// kitty keyboard protocol when the terminal answered its flags query.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/terminal/display.h"
#include "hosts/terminal/keys.h"
#include "hosts/terminal/terminfo.h"

namespace hosts::terminal {

// Looks up an environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// What kind of terminal is in front, which decides what may be sent to it.
enum class Front {
  emulator,     // a terminal emulator: every query below is parsed, answered or ignored
  multiplexer,  // GNU screen, tmux: takes APC strings as a title and DCS strings as output to pass on
  console,      // the Linux console: no string controls at all, their text would show
};

Front front_of(const Environment& env);
// tmux is the multiplexer in front (rather than GNU screen, or none).
bool inside_tmux(const Environment& env);

ColourForm colour_form(const Environment& env, const TermInfo& info, std::optional<bool> colour_kept);

// The alternate screen may be missing though the program asks for it: no smcup in terminfo, or a
// multiplexer, whose own setting decides (off by default in GNU screen) and which cannot be asked.
bool alternate_screen_uncertain(Front front, const TermInfo& info);

// The queries sent once the terminal is in raw mode, only those the terminal in front parses; the
// device attributes come last, so that their answer (which every terminal gives) closes the others.
std::string capability_queries(Front front);

struct Replies {
  bool keyboard_protocol = false;
  bool graphics_ok = false;
  bool sixels = false;
  bool attributes = false;  // the device attributes came: every answer that will come has come
  int cell_width = 0;
  int cell_height = 0;
  std::optional<bool> colour_kept;  // the SGR query's answer: the 24-bit background came back as such
};

// Takes in one decoded event; false when it is no reply (a key).
bool note_reply(const InputEvent& event, Replies& replies);

ImageForm image_form(const Replies& replies, const Geometry& geometry);

}  // namespace hosts::terminal
