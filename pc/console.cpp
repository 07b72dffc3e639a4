#include "pc/console.h"

#include <algorithm>
#include <array>
#include <string>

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

int Console::screen_row(int row) const {
  return screen_top_ + std::clamp(row, 0, screen_rows - 1);
}

void Console::line_feed(Target& t) {
  if (region_ && t.canvas != nullptr) {
    const int bottom = screen_top_ + region_->bottom;
    if (t.cursor.row == bottom) {
      if (region_->top == 0 && region_->bottom == screen_rows - 1) {
        // The whole screen scrolls: it moves down the canvas, the rows above it kept.
        if (t.cursor.row < t.rows - 1) {
          ++screen_top_;
          ++t.cursor.row;
        }
      } else {
        t.canvas->delete_rows(screen_top_ + region_->top, 1, bottom, pen_);
      }
    } else if (t.cursor.row != screen_top_ + screen_rows - 1) {
      ++t.cursor.row;
    }
    return;
  }
  if (t.cursor.row == t.rows - 1) {
    t.surface.scroll_up(pen_);
  } else {
    ++t.cursor.row;
  }
}

void Console::put_glyph(std::uint8_t glyph, Target& t) {
  if (insert_ && t.canvas != nullptr) t.canvas->insert_cells(t.cursor, 1, pen_);
  t.surface.draw(t.cursor, {&glyph, 1}, pen_);
  last_glyph_ = glyph;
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
    case c0::lf:  // LF: the column stays, but for the art-file mode's new line
      if (mode_ == ConsoleMode::art_file) c.column = 0;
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

void Console::set_modes(const CsiSequence& seq) {
  const bool set = seq.final == 'h';
  for (std::size_t i = 0; i < seq.count; ++i) {
    if (seq.marker == '?') {
      switch (seq.params[i]) {
        case 31:  // bright cells in font slot 1
          terminal_.bright_font = set;
          ++terminal_.font_changes;
          break;
        case 33:  // the blink bit as a bright background
          terminal_.ice_colours = set;
          terminal_.ice_said = true;
          break;
        case 34:  // blinking cells in font slot 2
          terminal_.blink_font = set;
          ++terminal_.font_changes;
          break;
        default:
          break;
      }
    } else if (!seq.private_marker && seq.params[i] == 4) {  // IRM, ECMA-48 8.3.52 and 7.2.10
      insert_ = set;
    }
  }
}

void Console::take_string() {
  const auto body = parser_.string_body();
  if (parser_.string_cut()) {
    terminal_.notes.push_back("a string longer than " + std::to_string(AnsiParser::max_string) +
                              " bytes, cut there");
  }
  switch (parser_.string_kind()) {
    case AnsiParser::StringKind::osc:
      take_osc(terminal_, body);
      break;
    case AnsiParser::StringKind::dcs:
      take_dcs(terminal_, body);
      break;
    case AnsiParser::StringKind::music:
      // Where the PC's speaker plays the music, once it has one: kept for it meanwhile.
      terminal_.music.emplace_back(body.begin(), body.end());
      break;
    case AnsiParser::StringKind::apc:
    case AnsiParser::StringKind::pm:
      break;  // for programs on the other side of a line: nothing to show
  }
}

bool Console::dispatch_art(const CsiSequence& seq, Target& t) {
  Position& c = t.cursor;
  if (seq.intermediate) {
    if (seq.intermediate_byte == ' ' && seq.final == 'D') {  // font selection
      const int slot = seq.count > 0 ? seq.params[0] : 0;
      if (slot < font_slot_count) {
        terminal_.fonts[static_cast<std::size_t>(slot)] = seq.count > 1 ? seq.params[1] : 0;
        ++terminal_.font_changes;
      }
    } else if (seq.intermediate_byte == '*' && seq.final == 'r') {  // the line speed
      if (seq.count == 0 || seq.params[0] <= 1) {
        if (const auto speed = line_speed_of(seq.count > 1 ? seq.params[1] : 0)) {
          terminal_.line_speed = *speed;
          ++terminal_.speed_changes;
        }
      }
    }
    return true;
  }
  if (seq.final == 'h' || seq.final == 'l') {  // SM / RM, and the private modes
    set_modes(seq);
    return true;
  }
  if (seq.private_marker) return true;
  Canvas* canvas = t.canvas;
  const int n = seq.param_or(0, 1);
  // The rows IL and DL move: to the region's bottom, or the canvas's end; none outside the region.
  const int region_top = region_ ? screen_top_ + region_->top : 0;
  const int region_bottom = region_ ? screen_top_ + region_->bottom : t.rows - 1;
  const bool in_region = c.row >= region_top && c.row <= region_bottom;
  switch (seq.final) {
    case 'K':  // EL, ECMA-48 8.3.41: 1 the row's start to the cursor, 2 the whole row
      if (canvas == nullptr || seq.count == 0 || seq.params[0] == 0) return false;
      if (seq.params[0] == 1) canvas->erase({c.row, 0}, c.column + 1, pen_);
      if (seq.params[0] == 2) canvas->erase({c.row, 0}, t.columns, pen_);
      return true;
    case 'b':  // REP, ECMA-48 8.3.103
      for (int k = 0; k < n; ++k) put_glyph(last_glyph_, t);
      return true;
    case '@':  // ICH, ECMA-48 8.3.64
      if (canvas != nullptr) canvas->insert_cells(c, n, pen_);
      return true;
    case 'P':  // DCH, ECMA-48 8.3.26
      if (canvas != nullptr) canvas->delete_cells(c, n, pen_);
      return true;
    case 'L':  // IL, ECMA-48 8.3.67
      if (canvas != nullptr && in_region) canvas->insert_rows(c.row, n, region_bottom, pen_);
      return true;
    case 'M':  // DL, ECMA-48 8.3.32
      if (canvas != nullptr && in_region) canvas->delete_rows(c.row, n, region_bottom, pen_);
      return true;
    case 'r': {  // DECSTBM, set top and bottom margins
      const int top = seq.param_or(0, 1) - 1;
      const int bottom = std::min<int>(seq.param_or(1, screen_rows), screen_rows) - 1;
      if (top >= bottom || canvas == nullptr) return true;
      if (!region_) {
        const int lowest = std::max(c.row, canvas->height() - 1);
        screen_top_ = std::max(0, lowest - (screen_rows - 1));
      }
      region_ = Region{top, bottom};
      c = Position{screen_top_, 0};
      return true;
    }
    case 'H':  // CUP and HVP on the screen
    case 'f':
      if (!region_) return false;
      c.row = screen_row(seq.param_or(0, 1) - 1);
      c.column = clamp_to(seq.param_or(1, 1) - 1, t.columns - 1);
      return true;
    case 'A':  // CUU and CUD on the screen
      if (!region_) return false;
      c.row = screen_row(c.row - screen_top_ - n);
      return true;
    case 'B':
      if (!region_) return false;
      c.row = screen_row(c.row - screen_top_ + n);
      return true;
    case 'J':  // ED 2: the screen is the canvas's top again
      if (seq.count == 1 && seq.params[0] == 2) screen_top_ = 0;
      return false;
    default:
      return false;
  }
}

void Console::dispatch(const CsiSequence& seq, Target& t) {
  if (mode_ == ConsoleMode::art_file && dispatch_art(seq, t)) return;
  if (seq.private_marker || seq.intermediate) return;  // mode settings and the like: not ours
  Position& c = t.cursor;
  const int last_row = t.rows - 1;
  const int last_column = t.columns - 1;
  switch (seq.final) {
    case 'm':  // SGR, ECMA-48 8.3.117
      select_graphic_rendition(pen_, seq, mode_);
      break;
    case 't':  // the 24-bit colour pair of ANSI art editors
      if (has_exact_colours(mode_)) select_exact_colour(pen_, seq);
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

void Console::end_text(Canvas& canvas) {
  if (!parser_.holds_csi_m()) return;
  parser_.reset();
  Target t{canvas, canvas.columns(), canvas.rows(), canvas.cursor(), &canvas};
  dispatch(parser_.sequence(), t);
  canvas.set_cursor(t.cursor);
}

int Console::write_on(Surface& surface, Canvas* canvas, std::span<const std::uint8_t> bytes) {
  int bells = 0;
  Target t{surface, surface.columns(), surface.rows(), surface.cursor(), canvas};
  Position& c = t.cursor;
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // The common path: a run of glyphs in the current colours, as far as the end of the cursor's row.
    if (!parser_.in_sequence() && !parser_.holds_csi_m() && plain_glyph[bytes[i]] && c.column < t.columns &&
        c.row < t.rows) {
      const auto room = static_cast<std::size_t>(t.columns - c.column);
      std::size_t run = 1;
      while (run < room && i + run < n && plain_glyph[bytes[i + run]]) ++run;
      if (insert_ && t.canvas != nullptr) t.canvas->insert_cells(c, static_cast<int>(run), pen_);
      surface.draw(c, bytes.subspan(i, run), pen_);
      last_glyph_ = bytes[i + run - 1];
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
      case AnsiParser::Action::dispatch_and_refeed:
        dispatch(parser_.sequence(), t);
        --i;
        break;
      case AnsiParser::Action::string:
        take_string();
        break;
    }
  }
  surface.set_cursor(c);
  return bells;
}

}  // namespace pc
