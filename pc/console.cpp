#include "pc/console.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pc/control.h"

namespace pc {

namespace {
// ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white) to the PC's attribute
// colour numbers (black, blue, green, cyan, red, magenta, brown, grey).
constexpr std::uint8_t ansi_to_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int last_row = text_rows - 1;
constexpr int last_column = text_columns - 1;

std::uint8_t clamp_to(int v, int hi) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, hi));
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

void clear_text_page(Video& video, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text_page_bytes; i += 2) {
    video.text_page[i] = ' ';
    video.text_page[i + 1] = attribute;
  }
}

void scroll_text_page_up(Video& video, std::uint8_t attribute) {
  constexpr std::size_t row_bytes = text_columns * 2;
  std::memmove(video.text_page.data(), video.text_page.data() + row_bytes, text_page_bytes - row_bytes);
  for (std::size_t i = text_page_bytes - row_bytes; i < text_page_bytes; i += 2) {
    video.text_page[i] = ' ';
    video.text_page[i + 1] = attribute;
  }
}

void Console::line_feed(Video& video) {
  if (video.cursor.row == last_row) {
    if (on_scroll_) on_scroll_(std::span<const std::uint8_t>(video.text_page).first(text_columns * 2));
    scroll_text_page_up(video, attribute_);
    rows_touched_ >>= 1;  // the new bottom row is blank, and nothing has been drawn in it
  } else {
    ++video.cursor.row;
  }
}

void Console::put_glyph(std::uint8_t glyph, Video& video) {
  const std::size_t at = cell_offset(video.cursor.row, video.cursor.column);
  video.text_page[at] = glyph;
  video.text_page[at + 1] = attribute_;
  touch_row(video.cursor.row);
  if (++video.cursor.column == text_columns) {
    video.cursor.column = 0;
    line_feed(video);
  }
}

int Console::control(std::uint8_t byte, Video& video) {
  switch (byte) {
    case c0::bel:  // BEL: counted for the caller to ring
      return 1;
    case c0::bs:  // BS: moves back, erases nothing
      if (video.cursor.column > 0) --video.cursor.column;
      break;
    case c0::ht:  // HT: spaces up to the next multiple of 8 columns
      do {
        put_glyph(' ', video);
      } while (video.cursor.column % 8 != 0);
      break;
    case c0::lf:  // LF: the column stays
      line_feed(video);
      break;
    case c0::cr:  // CR
      video.cursor.column = 0;
      break;
    default:
      break;
  }
  return 0;
}

void Console::select_graphic_rendition(const CsiSequence& seq) {
  if (seq.count == 0) {
    attribute_ = default_attribute;
    return;
  }
  for (std::size_t i = 0; i < seq.count; ++i) {
    const std::uint16_t p = seq.params[i];
    std::uint8_t fg = attribute_ & 0x07;
    std::uint8_t bg = (attribute_ >> 4) & 0x07;
    const std::uint8_t bright = attribute_ & 0x08;
    const std::uint8_t blink = attribute_ & 0x80;
    switch (p) {
      case 0:  // default rendition
        attribute_ = default_attribute;
        continue;
      case 1:  // bold: the bright bit
        attribute_ |= 0x08;
        continue;
      case 5:  // slow blink: the blink bit
        attribute_ |= 0x80;
        continue;
      case 7:  // negative image
        std::swap(fg, bg);
        break;
      case 8:  // concealed: foreground as background
        fg = bg;
        break;
      case 39:  // default foreground
        fg = 7;
        break;
      case 49:  // default background
        bg = 0;
        break;
      default:
        if (p >= 30 && p <= 37) {  // foreground colour
          fg = ansi_to_pc[p - 30];
        } else if (p >= 40 && p <= 47) {  // background colour
          bg = ansi_to_pc[p - 40];
        } else {
          continue;  // unknown attribute: ignored
        }
        break;
    }
    attribute_ = static_cast<std::uint8_t>(blink | (bg << 4) | bright | fg);
  }
}

void Console::dispatch(const CsiSequence& seq, Video& video) {
  if (seq.private_marker || seq.intermediate) return;  // mode settings and the like: not ours
  Cursor& c = video.cursor;
  switch (seq.final) {
    case 'm':  // SGR, ECMA-48 8.3.117
      select_graphic_rendition(seq);
      break;
    case 'J':  // ED, ECMA-48 8.3.39: 2 alone, the whole page
      if (seq.count == 1 && seq.params[0] == 2) {
        clear_text_page(video, attribute_);
        rows_touched_ = all_rows;
        c.row = 0;
        c.column = 0;
      }
      break;
    case 'K':  // EL, ECMA-48 8.3.41: 0 or none, the cursor to the end of its row
      if (seq.count == 0 || seq.params[0] == 0) {
        for (int col = c.column; col < text_columns; ++col) {
          const std::size_t at = cell_offset(c.row, col);
          video.text_page[at] = ' ';
          video.text_page[at + 1] = attribute_;
        }
        touch_row(c.row);
      }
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
      saved_row_ = c.row;
      saved_column_ = c.column;
      break;
    case 'u':  // RCP, restore cursor position
      c.row = saved_row_;
      c.column = saved_column_;
      break;
    default:  // DSR (n) and key reassignment (p) among them: nothing is reported, no key is typed
      break;
  }
}

int Console::write(std::span<const std::uint8_t> bytes, Video& video) {
  int bells = 0;
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // The common path: a run of glyphs in the current colours, as far as the end of the cursor's row.
    Cursor& c = video.cursor;
    if (!parser_.in_sequence() && plain_glyph[bytes[i]] && c.column < text_columns && c.row < text_rows) {
      const std::size_t room = text_columns - c.column;
      std::size_t run = 1;
      while (run < room && i + run < n && plain_glyph[bytes[i + run]]) ++run;
      std::uint8_t* cell = &video.text_page[cell_offset(c.row, c.column)];
      for (std::size_t k = 0; k < run; ++k) {
        cell[2 * k] = bytes[i + k];
        cell[2 * k + 1] = attribute_;
      }
      touch_row(c.row);
      i += run;
      c.column = static_cast<std::uint8_t>(c.column + run);
      if (c.column == text_columns) {
        c.column = 0;
        line_feed(video);
      }
      continue;
    }
    const std::uint8_t b = bytes[i++];
    switch (parser_.feed(b)) {
      case AnsiParser::Action::none:
        break;
      case AnsiParser::Action::print:
        put_glyph(b, video);
        break;
      case AnsiParser::Action::control:
        bells += control(b, video);
        break;
      case AnsiParser::Action::dispatch:
        dispatch(parser_.sequence(), video);
        break;
    }
  }
  return bells;
}

}  // namespace pc
