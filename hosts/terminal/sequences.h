// The control sequences the terminal host and its display send, in one place. What each query's
// answer looks like is in keys.h, which decodes them.
#pragma once

#include <string_view>

namespace hosts::terminal::seq {

// What every control sequence the display builds (CUP, CUF, SGR) starts with.
inline constexpr std::string_view csi = "\x1b[";

// A frame is one synchronized update (mode 2026): the terminal shows it whole or not yet.
inline constexpr std::string_view synchronized_begin = "\x1b[?2026h";
inline constexpr std::string_view synchronized_end = "\x1b[?2026l";

inline constexpr std::string_view enter_alternate_screen = "\x1b[?1049h";
inline constexpr std::string_view leave_alternate_screen = "\x1b[?1049l";
inline constexpr std::string_view push_keyboard_protocol = "\x1b[>1u";  // disambiguate: Escape as CSI 27 u
inline constexpr std::string_view pop_keyboard_protocol = "\x1b[<u";
// A kitty graphics command: its keys follow, then its payload, then the string terminator.
inline constexpr std::string_view kitty_graphics = "\x1b_G";
inline constexpr std::string_view string_terminator = "\x1b\\";
inline constexpr std::string_view kitty_delete_all = "\x1b_Ga=d,d=A,q=2\x1b\\";
inline constexpr std::string_view plain_pen = "\x1b[0m";
inline constexpr std::string_view show_cursor = "\x1b[?25h";
inline constexpr std::string_view hide_cursor = "\x1b[?25l";
// The program's screen cleared, the cursor at the top left, just before the alternate screen is
// left: where there is none (GNU screen by default, the Linux console) the shell then starts on a
// clean screen, not at some row under the last frame; where there is one, nothing of it shows.
inline constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";

// Start-up queries.
inline constexpr std::string_view keyboard_protocol_query = "\x1b[?u";
inline constexpr std::string_view graphics_query =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";  // a 1x1 image
inline constexpr std::string_view cell_size_query = "\x1b[16t";
// The SGR setting query (DECRQSS): a 24-bit background set, the terminal asked what it keeps, the pen
// reset.
inline constexpr std::string_view colour_query = "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[m";
inline constexpr std::string_view device_attributes_query = "\x1b[c";

}  // namespace hosts::terminal::seq
