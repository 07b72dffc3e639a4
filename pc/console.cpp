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
  if (!covered_.empty()) uncover(t.cursor, 1);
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

void Console::take_string(Target& t) {
  if (parser_.string_kind() == AnsiParser::StringKind::sixel) {
    end_picture(t, false);
    return;
  }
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
    case AnsiParser::StringKind::sixel:  // ended above
      break;                             // for programs on the other side of a line: nothing to show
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
      uncover({c.row, 0}, seq.params[0] == 1 ? c.column + 1 : t.columns);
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
        uncover_all();
        c = Position{};
      }
      break;
    case 'K':  // EL, ECMA-48 8.3.41: 0 or none, the cursor to the end of its row
      if (seq.count == 0 || seq.params[0] == 0) {
        t.surface.erase_to_end_of_row(c, pen_);
        uncover(c, t.columns - c.column);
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
  if (!parser_.holds_csi_m() && !sixel_) return;
  Target t{canvas, canvas.columns(), canvas.rows(), canvas.cursor(), &canvas};
  if (sixel_) {
    end_picture(t, true);
  } else {
    dispatch(parser_.sequence(), t);
  }
  parser_.reset();
  canvas.set_cursor(t.cursor);
  if (pictures_moved_) {
    ++terminal_.picture_changes;
    pictures_moved_ = false;
  }
}

int Console::cell_height() const {
  const SoftFont* soft = terminal_.soft_font(terminal_.fonts[0]);
  return soft != nullptr ? soft->height : cell_height_;
}

namespace {
std::string place_of(const Picture& p) {
  return "a sixel picture at row " + std::to_string(p.row + 1) + ", column " + std::to_string(p.column + 1);
}
}  // namespace

void Console::begin_picture(const Target& t) {
  picture_at_ = t.cursor;
  const std::size_t room = max_picture_pixels - picture_pixels_;
  picture_kept_ = room > 0 && terminal_.pictures.size() < max_pictures;
  Picture& picture = picture_kept_ ? terminal_.pictures.emplace_back() : dropped_;
  picture = Picture{};
  picture.row = t.cursor.row;
  picture.column = t.cursor.column;
  if (!picture_kept_) {
    terminal_.notes.push_back(place_of(picture) + " left out: a piece's pictures hold at most " +
                              std::to_string(max_picture_pixels) + " pixels and " +
                              std::to_string(max_pictures) + " pictures");
  }
  const int width = std::max(0, t.columns - t.cursor.column) * picture_cell_width;
  sixel_.emplace(parser_.string_body(), SixelDecoder::Limits{.width = picture_kept_ ? width : 0,
                                                             .pixels = picture_kept_ ? room : 0});
  pictures_moved_ = pictures_moved_ || picture_kept_;
}

void Console::feed_picture(std::span<const std::uint8_t> data) {
  if (!sixel_ || data.empty()) return;
  sixel_->feed(data, picture_kept_ ? terminal_.pictures.back() : dropped_);
  pictures_moved_ = pictures_moved_ || picture_kept_;
}

void Console::end_picture(Target& t, bool unfinished) {
  if (!sixel_) return;
  Picture& picture = picture_kept_ ? terminal_.pictures.back() : dropped_;
  sixel_->finish(picture);
  const SixelDecoder decoder = *sixel_;
  sixel_.reset();
  if (unfinished) {
    terminal_.notes.push_back(place_of(picture) + " is not ended by ST: drawn as far as its data came");
  }
  if (picture_kept_ && decoder.cut_right()) {
    terminal_.notes.push_back(place_of(picture) + " reaches past the right edge: cut there");
  }
  if (picture_kept_ && decoder.cut_below()) {
    terminal_.notes.push_back(place_of(picture) + " passes the " + std::to_string(max_picture_pixels) +
                              " pixels a piece's pictures may hold: cut at " +
                              std::to_string(picture.height) + " pixels high");
  }
  const int height = cell_height();
  if (picture_kept_ && !picture.pixels.empty()) {
    picture_pixels_ += picture.pixels.size();
    cover(picture, t);
  } else if (picture_kept_) {
    terminal_.pictures.pop_back();  // it drew nothing: there is no picture to keep
  }
  pictures_moved_ = pictures_moved_ || picture_kept_;
  dropped_ = Picture{};
  // The text cursor: the picture's first column, on the row of the top of the band the data ended in,
  // reached by line feeds (as many as can still move anything).
  t.cursor = picture_at_;
  int feeds = decoder.cursor_y() / height;
  const bool small_region = region_ && !(region_->top == 0 && region_->bottom == screen_rows - 1);
  feeds = std::min(feeds, small_region ? region_->bottom - region_->top + 1 : t.rows);
  for (int k = 0; k < feeds; ++k) line_feed(t);
}

void Console::cover(const Picture& picture, const Target& t) {
  // The rows it covers are the piece's, and text drawn there later clears it there.
  const int height = cell_height();
  const int rows = (picture.height + height - 1) / height;
  const int columns =
      std::min(t.columns - picture.column, (picture.width + picture_cell_width - 1) / picture_cell_width);
  if (t.canvas == nullptr || rows <= 0 || columns <= 0) return;
  t.canvas->reserve_rows(static_cast<std::size_t>(picture.row) + static_cast<std::size_t>(rows));
  const int last = std::min(picture.row + rows, t.canvas->rows());
  covered_columns_ = t.columns;
  const auto width = static_cast<std::size_t>(t.columns);
  if (covered_.size() < static_cast<std::size_t>(last) * width)
    covered_.resize(static_cast<std::size_t>(last) * width, 0);
  for (int r = picture.row; r < last; ++r) {
    const auto from = static_cast<std::size_t>(r) * width + static_cast<std::size_t>(picture.column);
    std::fill_n(covered_.begin() + static_cast<std::ptrdiff_t>(from), columns, std::uint8_t{1});
  }
}

void Console::uncover(Position at, int count) {
  if (covered_columns_ == 0 || at.row < 0) return;
  const auto width = static_cast<std::size_t>(covered_columns_);
  if (static_cast<std::size_t>(at.row) >= covered_.size() / width) return;
  const int height = cell_height();
  const int end = std::min(at.column + count, covered_columns_);
  for (int column = std::max(0, at.column); column < end; ++column) {
    std::uint8_t& cell =
        covered_[static_cast<std::size_t>(at.row) * width + static_cast<std::size_t>(column)];
    if (cell == 0) continue;
    cell = 0;
    for (Picture& p : terminal_.pictures) {
      const int x0 = (column - p.column) * picture_cell_width;
      const int y0 = (at.row - p.row) * height;
      if (x0 < 0 || y0 < 0 || x0 >= p.width || y0 >= p.height) continue;
      const int x1 = std::min(p.width, x0 + picture_cell_width);
      const int y1 = std::min(p.height, y0 + height);
      for (int y = y0; y < y1; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y) * p.width;
        std::fill(p.pixels.begin() + row + x0, p.pixels.begin() + row + x1, Picture::clear);
      }
    }
    pictures_moved_ = true;
  }
}

void Console::uncover_all() {
  if (covered_columns_ == 0) return;
  const int rows = static_cast<int>(covered_.size() / static_cast<std::size_t>(covered_columns_));
  for (int r = 0; r < rows; ++r) uncover({r, 0}, covered_columns_);
  covered_.clear();  // nothing is covered now, and the next erasure need not look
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
      if (!covered_.empty()) uncover(c, static_cast<int>(run));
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
        take_string(t);
        break;
      case AnsiParser::Action::sixel_begin:
        begin_picture(t);
        break;
      case AnsiParser::Action::sixel_data:
        feed_picture(bytes.subspan(i - 1, 1));
        break;
      case AnsiParser::Action::sixel_unfinished:
        end_picture(t, true);
        break;
    }
    // A picture's data, up to its ESC, goes to the decoder at once.
    if (parser_.in_sixel()) {
      const auto rest = bytes.subspan(i);
      const auto run = static_cast<std::size_t>(std::find(rest.begin(), rest.end(), c0::esc) - rest.begin());
      feed_picture(rest.first(run));
      i += run;
    }
  }
  surface.set_cursor(c);
  if (pictures_moved_) {
    ++terminal_.picture_changes;
    pictures_moved_ = false;
  }
  return bells;
}

}  // namespace pc
