#include "hosts/terminal/display.h"

#include <algorithm>
#include <limits>

#include "hosts/screen_turns.h"
#include "hosts/terminal/colours.h"
#include "hosts/terminal/picture.h"
#include "hosts/terminal/sequences.h"
#include "hosts/terminal/symbols.h"
#include "pc/utf8.h"
#include "render/text_cells.h"

namespace hosts::terminal {

namespace {

const ShownCell blank_cell{};

void append_cup(std::string& out, int row, int column) {
  out += seq::csi;
  if (row != 0 || column != 0) out += std::to_string(row + 1);
  if (column != 0) {
    out += ';';
    out += std::to_string(column + 1);
  }
  out += 'H';
}

}  // namespace

Display::Display(Capabilities caps, Geometry geometry)
    : caps_(caps), geometry_(geometry), symbols_(std::make_unique<PictureSymbols>()) {
  resize(geometry);
}

Display::~Display() = default;

void Display::set_capabilities(Capabilities caps) {
  caps_ = caps;
  picture_known_ = false;
  forget();
}

void Display::resize(Geometry geometry) {
  // Whatever size the kernel reports, the display needs no more than the text screen and a mode 0x13
  // picture at one cell a pixel across: memory does not follow the terminal's size, and a terminal
  // larger than this is drawn in its top left part like any other larger than 80x25.
  geometry.columns = std::clamp(geometry.columns, 1, largest_columns);
  geometry.rows = std::clamp(geometry.rows, 1, largest_rows);
  geometry_ = geometry;
  const auto cells = static_cast<std::size_t>(geometry.columns * geometry.rows);
  shadow_.assign(cells, blank_cell);
  want_.assign(cells, blank_cell);
  skip_.assign(cells, false);
  picture_known_ = false;
  forget();
}

void Display::forget() {
  clear_first_ = true;
  cursor_at_.reset();
  cursor_shown_.reset();
  pen_.reset();
}

std::string Display::leaving() const {
  return image_shown_ && caps_.images == ImageForm::kitty ? std::string(seq::kitty_delete_all)
                                                          : std::string();
}

std::string Display::plain_modes() const {
  std::string out;
  if (pen_ != Pen{}) out += seq::plain_pen;
  if (cursor_shown_ != true) out += seq::show_cursor;
  return out;
}

void Display::compose_text(const pc::Machine& machine) {
  const render::TextCells cells = render::text_cells(machine);
  const bool blink_on = machine.blink_phase_on();
  // The text mode's rows: 25, or more with a smaller font (50 in 8x8).
  const int text_rows = machine.video().rows;
  const int text_columns = machine.video().columns;  // 80, or 40 in mode 0x01
  const bool small = geometry_.columns < text_columns || geometry_.rows < text_rows;
  const int notice_row = small ? std::min(geometry_.rows - 1, text_rows) : -1;
  const int rows = small ? std::min(text_rows, notice_row) : text_rows;
  const int columns = std::min(text_columns, geometry_.columns);
  // In a larger terminal the screen is centred, the border's black around it as a monitor's.
  origin_ =
      small ? Position{} : Position{(geometry_.rows - text_rows) / 2, (geometry_.columns - text_columns) / 2};
  const auto at = [&](int r, int c) {
    return static_cast<std::size_t>((r + origin_.row) * geometry_.columns + c + origin_.column);
  };
  // The loop once for each way of turning a colour into the terminal's, so that 24-bit colour
  // costs no look-up at all.
  // Each glyph as the character its shape is (a home computer's font shows its own characters).
  const GlyphNames& names = glyph_namer_.names(machine.text_font());
  const auto compose = [&](const auto& colour) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const render::TextCell cell =
            render::shown(cells[static_cast<std::size_t>(r * text_columns + c)], blink_on);
        const GlyphName& name = names[cell.glyph];
        if (name.reversed) {
          want_[at(r, c)] = {name.character, colour(cell.background), colour(cell.foreground)};
        } else {
          want_[at(r, c)] = {name.character, colour(cell.foreground), colour(cell.background)};
        }
      }
    }
  };
  if (caps_.colours == ColourForm::direct) {
    compose(TermColour::rgb);
  } else {
    compose(TextTermColours(machine, caps_.colours));
  }
  if (small) {
    const std::string notice = "This screen needs " + std::to_string(text_columns) + "x" +
                               std::to_string(text_rows) + " cells; the terminal has " +
                               std::to_string(geometry_.columns) + "x" + std::to_string(geometry_.rows) + ".";
    for (int c = 0; c < geometry_.columns && c < static_cast<int>(notice.size()); ++c) {
      want_[static_cast<std::size_t>(notice_row * geometry_.columns + c)] = {
          static_cast<char32_t>(notice[static_cast<std::size_t>(c)]), {}, {}};
    }
  }
  const pc::Cursor& cursor = machine.video().cursor;
  if (cursor.visible() && cursor.row < rows && cursor.column < columns) {
    // The VGA draws the cursor in its cell's foreground colour: on a cell whose foreground is its
    // background it shows nothing, and neither does the terminal's.
    const render::TextCell& under =
        cells[static_cast<std::size_t>(cursor.row * text_columns + cursor.column)];
    if (under.foreground != under.background)
      want_cursor_ = Position{cursor.row + origin_.row, cursor.column + origin_.column};
  }
}

void Display::move_to(Position p, std::string& out) {
  if (cursor_at_ == p) return;
  std::string cup;
  append_cup(cup, p.row, p.column);
  if (cursor_at_ && cursor_at_->row == p.row && cursor_at_->column < p.column) {
    std::string forward(seq::csi);
    if (p.column - cursor_at_->column > 1) forward += std::to_string(p.column - cursor_at_->column);
    forward += 'C';
    if (forward.size() < cup.size()) cup = forward;
  }
  out += cup;
  cursor_at_ = p;
}

void Display::set_pen(Pen pen, std::string& out) {
  if (pen_ == pen) return;
  out += seq::csi;
  bool first = true;
  const auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  if (!pen_) {
    separate();
    out += '0';
  }
  if (pen_ ? pen_->foreground != pen.foreground : !pen.foreground.is_default()) {
    separate();
    append_sgr_colour(out, pen.foreground, 38);
  }
  if (pen_ ? pen_->background != pen.background : !pen.background.is_default()) {
    separate();
    append_sgr_colour(out, pen.background, 48);
  }
  out += 'm';
  pen_ = pen;
}

void Display::emit_cells(std::string& out) {
  const int columns = geometry_.columns;
  for (std::size_t i = 0; i < want_.size(); ++i) {
    if (skip_[i] || want_[i] == shadow_[i]) continue;
    if (cursor_shown_ != false) {
      out += seq::hide_cursor;  // no cursor running along while the cells change
      cursor_shown_ = false;
    }
    const Position p{static_cast<int>(i) / columns, static_cast<int>(i) % columns};
    move_to(p, out);
    set_pen({want_[i].foreground, want_[i].background}, out);
    pc::utf8::append(out, want_[i].glyph);
    shadow_[i] = want_[i];
    // After the last column the terminal waits to wrap; where the cursor is then differs by terminal.
    if (p.column + 1 < columns) {
      cursor_at_ = Position{p.row, p.column + 1};
    } else {
      cursor_at_.reset();
    }
  }
}

void Display::emit_cursor(std::string& out) {
  if (want_cursor_) {
    move_to(*want_cursor_, out);
    if (cursor_shown_ != true) out += seq::show_cursor;
    cursor_shown_ = true;
  } else {
    if (cursor_shown_ != false) out += seq::hide_cursor;
    cursor_shown_ = false;
  }
}

void Display::frame(const pc::Machine& machine, std::string& out) {
  std::string body;
  image_frame_ = false;
  if (clear_first_) {
    body += leaving();
    image_shown_ = false;
    body += seq::plain_pen;
    body += seq::clear_screen;
    std::fill(shadow_.begin(), shadow_.end(), blank_cell);
    pen_ = Pen{};
    cursor_at_ = Position{};
    clear_first_ = false;
  }
  // Around the PC's screen the terminal shows the VGA's border, black, as a monitor shows its overscan.
  const TermColour black = term_colour({}, caps_.colours);
  std::fill(want_.begin(), want_.end(), ShownCell{U' ', black, black});
  std::fill(skip_.begin(), skip_.end(), false);
  want_cursor_.reset();

  if (!machine.video().text()) {
    compose_picture(machine, body);
  } else {
    if (image_shown_) body += leaving();
    image_shown_ = false;
    compose_text(machine);
  }
  emit_cells(body);
  emit_cursor(body);
  if (body.empty()) return;
  out += seq::synchronized_begin;
  out += body;
  out += seq::synchronized_end;
}

std::optional<std::uint64_t> Display::next_change(const pc::Machine& machine) {
  const std::uint64_t now = machine.retraces();
  if (!machine.video().text()) {
    if (caps_.images == ImageForm::symbols || image_shown_ || !picture_known_) return std::nullopt;
    return std::max(now + 1, picture_changed_at_ + still_retraces);
  }
  const render::TextCells cells = render::text_cells(machine);
  const int rows = std::min<int>(machine.video().rows, geometry_.rows);
  const int text_columns = machine.video().columns;
  const int columns = std::min(text_columns, geometry_.columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const render::TextCell& cell = cells[static_cast<std::size_t>(r * text_columns + c)];
      if (render::blink_shows(cell)) return next_blink_turn(now);
    }
  }
  return std::nullopt;
}

}  // namespace hosts::terminal
