#include "hosts/terminal/display.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hosts/terminal/picture.h"
#include "hosts/terminal/sequences.h"
#include "pc/console.h"
#include "pc/cp437.h"
#include "pc/utf8.h"

namespace hosts::terminal {

namespace {

constexpr std::array<std::uint8_t, 6> cube_levels = {0, 95, 135, 175, 215, 255};

const ShownCell blank_cell{};

void append_number(std::string& out, int n) {
  out += std::to_string(n);
}

// SGR parameters for one colour; `base` is 38 (foreground) or 48 (background).
void append_colour(std::string& out, TermColour c, int base) {
  if (c.is_default()) {
    append_number(out, base + 1);
  } else if (c.is_ansi()) {
    const int n = static_cast<int>(c.value & 0x0F);
    append_number(out, n < 8 ? base - 8 + n : base + 52 + n - 8);  // 30-37, 90-97; 40-47, 100-107
  } else if (c.is_indexed()) {
    append_number(out, base);
    out += ";5;";
    append_number(out, static_cast<int>(c.value & 0xFF));
  } else {
    append_number(out, base);
    out += ";2;";
    append_number(out, static_cast<int>((c.value >> 16) & 0xFF));
    out += ';';
    append_number(out, static_cast<int>((c.value >> 8) & 0xFF));
    out += ';';
    append_number(out, static_cast<int>(c.value & 0xFF));
  }
}

void append_cup(std::string& out, int row, int column) {
  out += "\x1b[";
  if (row != 0 || column != 0) append_number(out, row + 1);
  if (column != 0) {
    out += ';';
    append_number(out, column + 1);
  }
  out += 'H';
}

// A pen of the final screen, which has no display to draw its blink: SGR 5 does.
struct FinalPen {
  TermColour fg;
  TermColour bg;
  bool blink = false;
  friend bool operator==(const FinalPen&, const FinalPen&) = default;
};

bool blank_glyph(std::uint8_t g) {
  return g == 0x00 || g == 0x20 || g == 0xFF;
}

// The 16 text colours as the PC starts with them: the palette registers' defaults into the DAC's.
const std::array<render::Rgb8, 16>& standard_text_colours() {
  static const std::array<render::Rgb8, 16> colours = [] {
    pc::Dac dac;
    pc::load_text_mode_colours(dac);
    std::array<render::Rgb8, 16> c{};
    for (std::size_t i = 0; i < c.size(); ++i)
      c[i] = render::widen(dac.entry(pc::standard_palette_registers[i]));
    return c;
  }();
  return colours;
}

// The PC's text colours count blue as 1 and red as 4; ANSI's the other way round.
std::uint8_t ansi_of_text_colour(std::size_t i) {
  return static_cast<std::uint8_t>((i & 0x0A) | ((i & 1) << 2) | ((i & 4) >> 2));
}

int eye_distance(render::Rgb8 a, render::Rgb8 b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  // Weighted as the eye weighs the primaries, so that greys stay grey and blues stay dark.
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// The terminal colours of the 16 text colours as the DAC has them now: the nearest palette index
// is worked out once a frame, not twice a cell.
class TextColours {
 public:
  TextColours(const pc::Machine& machine, ColourForm form) : form_(form) {
    for (std::uint8_t i = 0; i < 16; ++i) {
      const render::Rgb8 rgb = render::widen(machine.text_colour(i));
      keys_[i] = key(rgb);
      term_[i] = term_colour(rgb, form);
    }
  }
  TermColour operator()(render::Rgb8 c) const {
    if (form_ == ColourForm::direct) return TermColour::rgb(c);
    const std::uint32_t k = key(c);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == k) return term_[i];
    }
    return other(c);
  }

 private:
  // A colour none of the 16 has: never one of a text cell's, so kept out of the loop's way.
  [[gnu::noinline]] TermColour other(render::Rgb8 c) const { return term_colour(c, form_); }

  static std::uint32_t key(render::Rgb8 c) { return TermColour::rgb(c).value; }

  ColourForm form_;
  std::array<std::uint32_t, 16> keys_{};
  std::array<TermColour, 16> term_{};
};

}  // namespace

render::Rgb8 palette_colour(std::uint8_t index) {
  if (index >= 232) {
    const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {v, v, v};
  }
  const int i = std::max(16, static_cast<int>(index)) - 16;
  return {cube_levels[static_cast<std::size_t>(i / 36)], cube_levels[static_cast<std::size_t>(i / 6 % 6)],
          cube_levels[static_cast<std::size_t>(i % 6)]};
}

std::uint8_t nearest_palette_index(render::Rgb8 c) {
  const auto distance = [c](render::Rgb8 p) { return eye_distance(c, p); };
  // The nearest cube level on each axis, then the nearest grey: one of the two is the best.
  const auto level = [](std::uint8_t v) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < cube_levels.size(); ++i) {
      if (std::abs(cube_levels[i] - v) < std::abs(cube_levels[best] - v)) best = i;
    }
    return static_cast<int>(best);
  };
  const auto cube = static_cast<std::uint8_t>(16 + 36 * level(c.r) + 6 * level(c.g) + level(c.b));
  std::uint8_t best = cube;
  int best_distance = distance(palette_colour(cube));
  for (int g = 232; g < 256; ++g) {
    const int d = distance(palette_colour(static_cast<std::uint8_t>(g)));
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<std::uint8_t>(g);
    }
  }
  return best;
}

std::uint8_t nearest_ansi_colour(render::Rgb8 c) {
  const auto& standard = standard_text_colours();
  std::size_t best = 0;
  for (std::size_t i = 1; i < standard.size(); ++i) {
    if (eye_distance(c, standard[i]) < eye_distance(c, standard[best])) best = i;
  }
  return ansi_of_text_colour(best);
}

TermColour term_colour(render::Rgb8 c, ColourForm form) {
  switch (form) {
    case ColourForm::direct:
      return TermColour::rgb(c);
    case ColourForm::indexed:
      return TermColour::index(nearest_palette_index(c));
    case ColourForm::ansi16:
      return TermColour::ansi(nearest_ansi_colour(c));
  }
  return TermColour::rgb(c);
}

PictureArea picture_area(const Geometry& g, int rows_available) {
  const double aspect =
      g.cell_width > 0 && g.cell_height > 0 ? static_cast<double>(g.cell_width) / g.cell_height : 0.5;
  const int rows = std::max(1, rows_available);
  int columns = static_cast<int>(std::lround(rows * (4.0 / 3.0) / aspect));
  if (columns <= g.columns) return {std::max(1, columns), rows};
  columns = std::max(1, g.columns);
  return {columns, std::clamp(static_cast<int>(std::lround(columns * 0.75 * aspect)), 1, rows)};
}

Display::Display(Capabilities caps, Geometry geometry)
    : caps_(caps), geometry_(geometry), renderer_(std::make_unique<PictureRenderer>()) {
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
  const bool small = geometry_.columns < pc::text_columns || geometry_.rows < pc::text_rows;
  const int notice_row = small ? std::min(geometry_.rows - 1, pc::text_rows) : -1;
  const int rows = small ? std::min(pc::text_rows, notice_row) : pc::text_rows;
  const int columns = std::min(pc::text_columns, geometry_.columns);
  // The loop once for each way of turning a colour into the terminal's, so that 24-bit colour
  // costs no look-up at all.
  const auto compose = [&](const auto& colour) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const render::TextCell cell =
            render::shown(cells[static_cast<std::size_t>(r * pc::text_columns + c)], blink_on);
        want_[static_cast<std::size_t>(r * geometry_.columns + c)] = {
            pc::cp437::to_unicode[cell.glyph], colour(cell.foreground), colour(cell.background)};
      }
    }
  };
  if (caps_.colours == ColourForm::direct) {
    compose(TermColour::rgb);
  } else {
    compose(TextColours(machine, caps_.colours));
  }
  if (small) {
    const std::string notice = "This screen needs 80x25 cells; the terminal has " +
                               std::to_string(geometry_.columns) + "x" + std::to_string(geometry_.rows) + ".";
    for (int c = 0; c < geometry_.columns && c < static_cast<int>(notice.size()); ++c) {
      want_[static_cast<std::size_t>(notice_row * geometry_.columns + c)].glyph =
          static_cast<char32_t>(notice[static_cast<std::size_t>(c)]);
    }
  }
  const pc::Cursor& cursor = machine.video().cursor;
  if (cursor.visible() && cursor.row < rows && cursor.column < columns) {
    want_cursor_ = Position{cursor.row, cursor.column};
  }
}

void Display::compose_picture(const pc::Machine& machine) {
  const pc::Video& video = machine.video();
  std::array<pc::Rgb6, pc::Dac::entries> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = machine.dac().entry(i);
  // A sixel image must end above the last row, or the terminal scrolls: the picture keeps one row
  // free wherever sixels may replace it, so that symbols and image cover the same cells.
  const int rows_available = geometry_.rows - (caps_.images == ImageForm::sixels ? 1 : 0);
  const PictureArea area = picture_area(geometry_, std::max(1, rows_available));
  const bool changed =
      !picture_known_ || video.frame_buffer != picture_pixels_ || colours != picture_colours_;
  if (changed || area.columns != picture_area_.columns || area.rows != picture_area_.rows) {
    if (changed) picture_changed_at_ = machine.retraces();
    picture_pixels_ = video.frame_buffer;
    picture_colours_ = colours;
    picture_known_ = true;
    picture_area_ = area;
    std::vector<std::uint8_t> rgba;
    picture_rgba(video, machine.dac(), rgba);
    renderer_->symbols(rgba, area, caps_.colours, picture_cells_);
  }
  for (int r = 0; r < area.rows; ++r) {
    std::copy_n(picture_cells_.begin() + r * area.columns, area.columns,
                want_.begin() + r * geometry_.columns);
  }
}

bool Display::picture_still(const pc::Machine& machine) const {
  return caps_.images != ImageForm::symbols && machine.retraces() >= picture_changed_at_ + still_retraces;
}

void Display::move_to(Position p, std::string& out) {
  if (cursor_at_ == p) return;
  std::string cup;
  append_cup(cup, p.row, p.column);
  if (cursor_at_ && cursor_at_->row == p.row && cursor_at_->column < p.column) {
    std::string forward = "\x1b[";
    if (p.column - cursor_at_->column > 1) append_number(forward, p.column - cursor_at_->column);
    forward += 'C';
    if (forward.size() < cup.size()) cup = forward;
  }
  out += cup;
  cursor_at_ = p;
}

void Display::set_pen(Pen pen, std::string& out) {
  if (pen_ == pen) return;
  out += "\x1b[";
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
    append_colour(out, pen.foreground, 38);
  }
  if (pen_ ? pen_->background != pen.background : !pen.background.is_default()) {
    separate();
    append_colour(out, pen.background, 48);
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
  if (clear_first_) {
    body += leaving();
    image_shown_ = false;
    body += "\x1b[0m\x1b[H\x1b[2J";
    std::fill(shadow_.begin(), shadow_.end(), blank_cell);
    pen_ = Pen{};
    cursor_at_ = Position{};
    clear_first_ = false;
  }
  std::fill(want_.begin(), want_.end(), blank_cell);
  std::fill(skip_.begin(), skip_.end(), false);
  want_cursor_.reset();

  if (machine.video().mode == pc::mode_graphics) {
    compose_picture(machine);
    const bool still = picture_still(machine);
    if (image_shown_ && !still) {
      body += leaving();  // sixels need no removal: the symbols are drawn over them
      image_shown_ = false;
    }
    if (still && !image_shown_) {
      std::vector<std::uint8_t> rgba;
      picture_rgba(machine.video(), machine.dac(), rgba);
      move_to({0, 0}, body);
      body +=
          renderer_->image(rgba, picture_area_, caps_.images, geometry_.cell_width, geometry_.cell_height);
      cursor_at_.reset();
      pen_.reset();
      image_shown_ = true;
      if (caps_.images == ImageForm::sixels) {
        // The image took the cells' place: once it goes, they are drawn again.
        for (int r = 0; r < picture_area_.rows; ++r) {
          std::fill_n(shadow_.begin() + r * geometry_.columns, picture_area_.columns,
                      ShownCell{ShownCell::unknown, {}, {}});
        }
      }
    }
    if (image_shown_) {
      for (int r = 0; r < picture_area_.rows; ++r) {
        std::fill_n(skip_.begin() + r * geometry_.columns, picture_area_.columns, true);
      }
    }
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
  if (machine.video().mode == pc::mode_graphics) {
    if (caps_.images == ImageForm::symbols || image_shown_ || !picture_known_) return std::nullopt;
    return std::max(now + 1, picture_changed_at_ + still_retraces);
  }
  const render::TextCells cells = render::text_cells(machine);
  const int rows = std::min(pc::text_rows, geometry_.rows);
  const int columns = std::min(pc::text_columns, geometry_.columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const render::TextCell& cell = cells[static_cast<std::size_t>(r * pc::text_columns + c)];
      if (cell.blink && cell.foreground != cell.background) return (now / 16 + 1) * 16;
    }
  }
  return std::nullopt;
}

std::string final_screen(const pc::Machine& machine, ColourForm form) {
  if (machine.video().mode != pc::mode_text) return {};
  const render::TextCells cells = render::text_cells(machine);
  const int last_row = std::min<int>(machine.video().cursor.row, pc::text_rows - 1);
  const TextColours colour(machine, form);
  const render::Rgb8 plain_fg = standard_text_colours()[pc::default_attribute & 0x0F];
  const render::Rgb8 plain_bg = standard_text_colours()[pc::default_attribute >> 4];
  const FinalPen plain{};
  std::string out;
  for (int r = 0; r <= last_row; ++r) {
    const auto* row = &cells[static_cast<std::size_t>(r * pc::text_columns)];
    int end = pc::text_columns;
    while (end > 0 && blank_glyph(row[end - 1].glyph) && row[end - 1].background == plain_bg) --end;
    if (r == last_row && end == 0) break;  // the prompt takes the cursor's row, as on the PC
    FinalPen last = plain;
    for (int c = 0; c < end; ++c) {
      const render::TextCell& cell = row[c];
      const bool standard =
          cell.background == plain_bg && (cell.foreground == plain_fg || blank_glyph(cell.glyph));
      const FinalPen pen = standard ? FinalPen{{}, {}, cell.blink}
                                    : FinalPen{colour(cell.foreground), colour(cell.background), cell.blink};
      if (last != pen) {
        out += "\x1b[0";
        if (pen.blink) out += ";5";
        if (pen.fg != plain.fg || pen.bg != plain.bg) {
          out += ';';
          append_colour(out, pen.fg, 38);
          out += ';';
          append_colour(out, pen.bg, 48);
        }
        out += 'm';
        last = pen;
      }
      pc::cp437::append_utf8(out, cell.glyph);
    }
    if (last != plain) out += "\x1b[0m";
    out += "\r\n";
  }
  return out;
}

}  // namespace hosts::terminal
