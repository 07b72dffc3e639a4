#include "pc/console.h"

#include <algorithm>
#include <array>

#include "pc/control.h"

namespace pc {

namespace {
int clamp_to(int v, int hi) {
  return std::clamp(v, 0, hi);
}

// Bytes that the parser, outside a sequence, hands back to be drawn: all but ESC and the console's
// control bytes.
constexpr auto plain_glyph = [] {
  std::array<bool, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    table[static_cast<std::size_t>(b)] = byte != c0::esc && !AnsiParser::is_console_control(byte);
  }
  return table;
}();
}  // namespace

void Console::line_feed(Target& t) {
  if (t.cursor.row == t.rows - 1) {
    t.surface.scroll_up(pen_);
  } else {
    ++t.cursor.row;
  }
}

void Console::put_glyph(std::uint8_t glyph, Target& t) {
  t.surface.draw(t.cursor, {&glyph, 1}, pen_);
  if (++t.cursor.column == t.columns) {
    t.cursor.column = 0;
    line_feed(t);
  }
}

int Console::control(std::uint8_t byte, Target& t) {
  Position& c = t.cursor;
  switch (byte) {
    case c0::bel:  // BEL: counted for the caller to ring
      return 1;
    case c0::bs:  // BS: moves back, erases nothing
      if (c.column > 0) --c.column;
      break;
    case c0::ht:  // HT: spaces up to the next multiple of 8 columns
      do {
        put_glyph(' ', t);
      } while (c.column % 8 != 0);
      break;
    case c0::lf:  // LF: the column stays
      line_feed(t);
      break;
    case c0::cr:  // CR
      c.column = 0;
      break;
    default:
      break;
  }
  return 0;
}

void Console::dispatch(const CsiSequence& seq, Target& t) {
  if (seq.private_marker || seq.intermediate) return;  // mode settings and the like: not ours
  Position& c = t.cursor;
  const int last_row = t.rows - 1;
  const int last_column = t.columns - 1;
  switch (seq.final) {
    case 'm':  // SGR, ECMA-48 8.3.117
      select_graphic_rendition(pen_, seq, mode_);
      break;
    case 't':  // the 24-bit colour pair of ANSI art editors
      if (mode_ == ConsoleMode::art_file) select_exact_colour(pen_, seq);
      break;
    case 'J':  // ED, ECMA-48 8.3.39: 2 alone, the whole surface
      if (seq.count == 1 && seq.params[0] == 2) {
        t.surface.clear(pen_);
        c = Position{};
      }
      break;
    case 'K':  // EL, ECMA-48 8.3.41: 0 or none, the cursor to the end of its row
      if (seq.count == 0 || seq.params[0] == 0) t.surface.erase_to_end_of_row(c, pen_);
      break;
    case 'H':  // CUP, ECMA-48 8.3.21
    case 'f':  // HVP, ECMA-48 8.3.63
      c.row = clamp_to(seq.param_or(0, 1) - 1, last_row);
      c.column = clamp_to(seq.param_or(1, 1) - 1, last_column);
      break;
    case 'A':  // CUU, ECMA-48 8.3.22
      c.row = clamp_to(c.row - seq.param_or(0, 1), last_row);
      break;
    case 'B':  // CUD, ECMA-48 8.3.19
      c.row = clamp_to(c.row + seq.param_or(0, 1), last_row);
      break;
    case 'C':  // CUF, ECMA-48 8.3.20
      c.column = clamp_to(c.column + seq.param_or(0, 1), last_column);
      break;
    case 'D':  // CUB, ECMA-48 8.3.18
      c.column = clamp_to(c.column - seq.param_or(0, 1), last_column);
      break;
    case 's':  // SCP, save cursor position
      saved_ = c;
      break;
    case 'u':  // RCP, restore cursor position
      c = saved_;
      break;
    default:  // DSR (n) and key reassignment (p) among them: nothing is reported, no key is typed
      break;
  }
}

int Console::write(std::span<const std::uint8_t> bytes, Surface& surface) {
  int bells = 0;
  Target t{surface, surface.columns(), surface.rows(), surface.cursor()};
  Position& c = t.cursor;
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // The common path: a run of glyphs in the current colours, as far as the end of the cursor's row.
    if (!parser_.in_sequence() && plain_glyph[bytes[i]] && c.column < t.columns && c.row < t.rows) {
      const auto room = static_cast<std::size_t>(t.columns - c.column);
      std::size_t run = 1;
      while (run < room && i + run < n && plain_glyph[bytes[i + run]]) ++run;
      surface.draw(c, bytes.subspan(i, run), pen_);
      i += run;
      c.column += static_cast<int>(run);
      if (c.column == t.columns) {
        c.column = 0;
        line_feed(t);
      }
      continue;
    }
    const std::uint8_t b = bytes[i++];
    switch (parser_.feed(b)) {
      case AnsiParser::Action::none:
        break;
      case AnsiParser::Action::print:
        put_glyph(b, t);
        break;
      case AnsiParser::Action::control:
        bells += control(b, t);
        break;
      case AnsiParser::Action::dispatch:
        dispatch(parser_.sequence(), t);
        break;
    }
  }
  surface.set_cursor(c);
  return bells;
}

}  // namespace pc
