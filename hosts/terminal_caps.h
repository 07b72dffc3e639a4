// What the terminal can do, from its environment and its answers to the start-up queries.
//
// 24-bit colour: the environment says so (COLORTERM, a terminal that sets a variable of its own or
// whose TERM is known to have it) or the display runs inside a multiplexer that keeps RGB colours
// itself (TMUX). Otherwise the 256-colour palette. Images: kitty graphics when the terminal answered
// the graphics query with OK, sixels when its device attributes list them (4) and it told its cell
// size in pixels; otherwise block symbols only. The kitty keyboard protocol when the terminal
// answered its flags query.
#pragma once

#include <functional>
#include <string_view>

#include "hosts/terminal_display.h"
#include "hosts/terminal_keys.h"

namespace hosts::terminal {

// Looks up an environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

ColourForm colour_form(const Environment& env);

// The queries sent once the terminal is in raw mode; the device attributes come last, so that
// their answer (which every terminal gives) closes the others.
inline constexpr std::string_view capability_queries =
    "\x1b[?u"                                     // kitty keyboard protocol flags
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics: a 1x1 query image
    "\x1b[16t"                                    // cell size in pixels
    "\x1b[c";                                     // primary device attributes

struct Replies {
  bool keyboard_protocol = false;
  bool graphics_ok = false;
  bool sixels = false;
  bool attributes = false;  // the device attributes came: every answer that will come has come
  int cell_width = 0;
  int cell_height = 0;
};

// Takes in one decoded event; false when it is no reply (a key).
bool note_reply(const InputEvent& event, Replies& replies);

ImageForm image_form(const Replies& replies, const Geometry& geometry);

}  // namespace hosts::terminal
