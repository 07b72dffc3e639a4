// RIPscrip: the file's lines taken apart into text and commands, each command drawn on the EGA's
// screen (art/rip_graphics.h), the text through the ANSI stream into the text window.
#include "art/rip.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>

#include "art/readers.h"
#include "art/reading.h"
#include "art/text_stream.h"
#include "pc/fonts.h"

namespace art {

namespace {

constexpr int cell_size = 8;  // the text window's cells: the 8x8 font
constexpr int window_columns = rip_width / cell_size;
constexpr int window_rows = rip_height / cell_size;  // 43
constexpr int largest_text_size = 10;

// The data a RIPscrip file draws: before its SAUCE record and its end-of-file byte, as ANSI's.
Bytes script_of(Bytes file) {
  return ansi_text(file);
}

bool starts_rip_line(std::string_view line) {
  return line.size() >= 2 && line[1] == '|' && (line[0] == '!' || line[0] == '\x01' || line[0] == '\x02');
}

// One line as the file has it, without its CR LF or LF.
struct Line {
  std::string_view text;
  std::size_t offset = 0;  // of its first byte in the data
};

std::vector<Line> lines_of(std::string_view data) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < data.size()) {
    std::size_t end = data.find('\n', at);
    const std::size_t next = end == std::string_view::npos ? data.size() : end + 1;
    if (end == std::string_view::npos) end = data.size();
    std::string_view text = data.substr(at, end - at);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({text, at});
    at = next;
  }
  return lines;
}

int mega_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

// One command: its level, letter and the bytes of its arguments, escapes kept.
struct Command {
  int level = 0;
  char letter = 0;
  std::string_view arguments;
  std::size_t offset = 0;
};

// The arguments of a command read left to right: MegaNums, then perhaps a text.
class Arguments {
 public:
  explicit Arguments(std::string_view bytes) : bytes_(bytes) {}
  // The next number of `digits` digits; false where the arguments end first or a digit is none.
  bool number(int digits, int& out) {
    if (bytes_.size() - at_ < static_cast<std::size_t>(digits)) return false;
    int value = 0;
    for (int i = 0; i < digits; ++i) {
      const int d = mega_digit(bytes_[at_ + static_cast<std::size_t>(i)]);
      if (d < 0) return false;
      value = value * 36 + d;
    }
    at_ += static_cast<std::size_t>(digits);
    out = value;
    return true;
  }
  bool numbers(std::span<int> out) {
    return std::all_of(out.begin(), out.end(), [this](int& n) { return number(2, n); });
  }
  // The rest, its escapes undone.
  std::string text() const {
    std::string out;
    for (std::size_t i = at_; i < bytes_.size(); ++i) {
      if (bytes_[i] == '\\' && i + 1 < bytes_.size()) ++i;
      out += bytes_[i];
    }
    return out;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The commands of one logical line (its continuations joined), from after its "!".
std::vector<Command> commands_of(std::string_view line, std::size_t offset) {
  std::vector<Command> commands;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] != '|') {
      ++at;
      continue;
    }
    Command c;
    c.offset = offset + at;
    ++at;
    while (at < line.size() && line[at] >= '1' && line[at] <= '9') {
      c.level = line[at] - '0';
      ++at;
    }
    if (at >= line.size()) break;
    c.letter = line[at++];
    const std::size_t start = at;
    while (at < line.size() && line[at] != '|') at += line[at] == '\\' && at + 1 < line.size() ? 2 : 1;
    c.arguments = line.substr(start, at - start);
    commands.push_back(c);
  }
  return commands;
}

// Where a line ends in an unescaped backslash, the next line is joined to it.
bool continues(std::string_view line) {
  std::size_t backslashes = 0;
  while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

class Drawing {
 public:
  Drawing() { reset(); }

  RipScreen finish() {
    paint_text();
    RipScreen screen;
    screen.pixels = graphics_.pixels();
    screen.palette = palette_;
    screen.notes = std::move(notes_);
    return screen;
  }

  void text(std::string_view bytes) {
    stream_->write(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));  // NOLINT: bytes
  }
  void text_done() { paint_text(); }
  // The screen as drawn so far, with the text that has come.
  const std::vector<std::uint8_t>& painted() {
    paint_text();
    return graphics_.pixels();
  }
  const std::array<std::uint8_t, 16>& palette() const { return palette_; }

  void command(const Command& c);

 private:
  void reset();
  void note(std::size_t offset, char letter, const std::string& what);
  void open_window();
  void paint_text();
  void draw_text(int x, int y, std::string_view text);
  void polygon(const Command& c, Arguments& a);

  RipGraphics graphics_;
  std::array<std::uint8_t, 16> palette_ = rip_default_palette;
  std::vector<std::string> notes_;
  std::set<std::string> noted_;
  // The text window, in cells, and what the text drawn into it has made of it so far.
  int window_x0_ = 0;
  int window_y0_ = 0;
  int window_x1_ = window_columns - 1;
  int window_y1_ = window_rows - 1;
  std::unique_ptr<TextStream> stream_;
  std::vector<Cell> painted_;
  int painted_top_ = 0;
  // The graphics position and the text's style.
  RipPoint position_;
  int font_ = 0;
  bool vertical_ = false;
  int text_size_ = 1;
};

void Drawing::reset() {
  graphics_ = RipGraphics();
  palette_ = rip_default_palette;
  window_x0_ = 0;
  window_y0_ = 0;
  window_x1_ = window_columns - 1;
  window_y1_ = window_rows - 1;
  position_ = {};
  font_ = 0;
  vertical_ = false;
  text_size_ = 1;
  open_window();
}

void Drawing::note(std::size_t offset, char letter, const std::string& what) {
  // Each kind of thing read past once: a script repeats its commands many times.
  if (!noted_.insert(std::string(1, letter) + what).second) return;
  notes_.push_back(byte_offset(offset) + what);
}

void Drawing::open_window() {
  stream_ = open_ansi_stream(window_x1_ - window_x0_ + 1);
  painted_.clear();
  painted_top_ = 0;
}

// The cells the text changed since they were last painted, each in the 8x8 font in its attribute's
// colours; the window shows the text's last rows.
void Drawing::paint_text() {
  const pc::Canvas& canvas = stream_->canvas();
  const int columns = canvas.width();
  const int shown_rows = window_y1_ - window_y0_ + 1;
  const int top = std::max(0, canvas.height() - shown_rows);
  const std::span<const Cell> cells = canvas.cells();
  // A cell the text never reached is blank in the canvas: it leaves the graphics under it alone.
  painted_.resize(static_cast<std::size_t>(shown_rows * columns), Cell{});
  bool all = false;
  if (top > painted_top_ && top - painted_top_ < shown_rows) {
    // The text went on past the window's last row: the window scrolls up, what is under the text with
    // it, as a terminal scrolls its window, and the rows that come in are colour 0.
    const int by = top - painted_top_;
    graphics_.scroll_screen_box(window_x0_ * cell_size, window_y0_ * cell_size,
                                (window_x1_ + 1) * cell_size - 1, (window_y1_ + 1) * cell_size - 1,
                                by * cell_size);
    const auto shift = static_cast<std::ptrdiff_t>(by * columns);
    std::move(painted_.begin() + shift, painted_.end(), painted_.begin());
    std::fill(painted_.end() - shift, painted_.end(), Cell{});
  } else if (top != painted_top_) {
    all = true;
  }
  painted_top_ = top;
  for (int r = 0; r < shown_rows && top + r < canvas.height(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t from = static_cast<std::size_t>((top + r) * columns + c);
      if (from >= cells.size()) break;
      Cell& was = painted_[static_cast<std::size_t>(r * columns + c)];
      if (!all && cells[from] == was) continue;
      was = cells[from];
      const int x = (window_x0_ + c) * cell_size;
      const int y = (window_y0_ + r) * cell_size;
      const int foreground = was.attribute & 0x0F;
      const int background = was.attribute >> 4 & 0x07;
      for (int row = 0; row < cell_size; ++row) {
        const std::uint8_t bits = pc::fonts::cp437_8x8.rows[was.glyph * cell_size + row];
        for (int bit = 0; bit < cell_size; ++bit)
          graphics_.put_screen_pixel(x + bit, y + row,
                                     (bits >> (7 - bit) & 1) != 0 ? foreground : background);
      }
    }
  }
}

// Text in the 8x8 font at `size` times its pixels, in the drawing colour over what is there; vertical
// text reads upwards, as the graphics library draws it.
void Drawing::draw_text(int x, int y, std::string_view text) {
  const int s = text_size_;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto glyph = static_cast<std::uint8_t>(text[i]);
    const int along = static_cast<int>(i) * cell_size * s;
    for (int row = 0; row < cell_size; ++row) {
      const std::uint8_t bits = pc::fonts::cp437_8x8.rows[glyph * cell_size + row];
      for (int bit = 0; bit < cell_size; ++bit) {
        if ((bits >> (7 - bit) & 1) == 0) continue;
        for (int dy = 0; dy < s; ++dy) {
          for (int dx = 0; dx < s; ++dx) {
            const int gx = bit * s + dx;
            const int gy = row * s + dy;
            if (vertical_) {
              graphics_.put_pixel(x + gy, y - along - gx, graphics_.colour());
            } else {
              graphics_.put_pixel(x + along + gx, y + gy, graphics_.colour());
            }
          }
        }
      }
    }
  }
}

void Drawing::polygon(const Command& c, Arguments& a) {
  int count = 0;
  if (!a.number(2, count)) {
    note(c.offset, c.letter, std::string("RIPscrip command '") + c.letter + "' cut short, left out");
    return;
  }
  std::vector<RipPoint> points;
  for (int i = 0; i < count; ++i) {
    RipPoint p;
    if (!a.number(2, p.x) || !a.number(2, p.y)) {
      note(c.offset, c.letter,
           std::string("RIPscrip command '") + c.letter + "' has fewer points than it says");
      break;
    }
    points.push_back(p);
  }
  if (c.letter == 'P') graphics_.polyline(points, true);
  if (c.letter == 'p') graphics_.fill_polygon(points);
  if (c.letter == 'l') graphics_.polyline(points, false);
}

void Drawing::command(const Command& c) {
  if (c.level > 0) {
    note(c.offset, '1',
         "RIPscrip's commands of level 1 and above (buttons, mouse fields, icons, the clipboard) draw "
         "nothing here, left out");
    return;
  }
  Arguments a(c.arguments);
  const auto cut_short = [&] {
    note(c.offset, c.letter, std::string("RIPscrip command '") + c.letter + "' cut short, left out");
  };
  std::array<int, 17> n{};
  const auto take = [&](std::size_t count) {
    if (a.numbers(std::span(n).first(count))) return true;
    cut_short();
    return false;
  };
  switch (c.letter) {
    case 'w':  // RIP_TEXT_WINDOW; its wrap and size after the corners are the 8x8 cells' here
      if (!take(4)) break;
      window_x0_ = std::clamp(std::min(n[0], n[2]), 0, window_columns - 1);
      window_y0_ = std::clamp(std::min(n[1], n[3]), 0, window_rows - 1);
      window_x1_ = std::clamp(std::max(n[0], n[2]), 0, window_columns - 1);
      window_y1_ = std::clamp(std::max(n[1], n[3]), 0, window_rows - 1);
      paint_text();
      open_window();
      break;
    case 'v':  // RIP_VIEWPORT
      if (take(4)) graphics_.set_viewport(n[0], n[1], n[2], n[3]);
      break;
    case '*':  // RIP_RESET_WINDOWS
      reset();
      break;
    case 'e':  // RIP_ERASE_WINDOW
      // The window's pixels in colour 0 and its text cleared, the text's colours kept.
      graphics_.fill_screen_box(window_x0_ * cell_size, window_y0_ * cell_size,
                                (window_x1_ + 1) * cell_size - 1, (window_y1_ + 1) * cell_size - 1, 0);
      text("\x1B[2J\x1B[H");
      painted_.assign(painted_.size(), Cell{});
      painted_top_ = std::max(0, stream_->canvas().height() - (window_y1_ - window_y0_ + 1));
      break;
    case 'E':  // RIP_ERASE_VIEW
      graphics_.clear_viewport();
      break;
    case 'g':  // RIP_GOTOXY
      if (take(2)) text("\x1B[" + std::to_string(n[1] + 1) + ";" + std::to_string(n[0] + 1) + "H");
      break;
    case 'H':  // RIP_HOME
      text("\x1B[H");
      break;
    case '>':  // RIP_ERASE_EOL
      text("\x1B[K");
      paint_text();
      break;
    case 'c':  // RIP_COLOR
      if (take(1)) graphics_.set_colour(n[0]);
      break;
    case 'Q':  // RIP_SET_PALETTE
      if (take(16)) {
        for (std::size_t i = 0; i < 16; ++i) palette_[i] = static_cast<std::uint8_t>(n[i] & 0x3F);
      }
      break;
    case 'a':  // RIP_ONE_PALETTE
      if (take(2)) palette_[static_cast<std::size_t>(n[0] & 15)] = static_cast<std::uint8_t>(n[1] & 0x3F);
      break;
    case 'W':  // RIP_WRITE_MODE
      if (take(1)) graphics_.set_xor(n[0] == 1);
      break;
    case 'm':  // RIP_MOVE
      if (take(2)) position_ = {n[0], n[1]};
      break;
    case 'T': {  // RIP_TEXT
      const std::string t = a.text();
      draw_text(position_.x, position_.y, t);
      const int advance = static_cast<int>(t.size()) * cell_size * text_size_;
      (vertical_ ? position_.y : position_.x) += vertical_ ? -advance : advance;
      break;
    }
    case '@':  // RIP_TEXT_XY
      if (take(2)) draw_text(n[0], n[1], a.text());
      break;
    case 'Y':  // RIP_FONT_STYLE
      if (take(4)) {
        font_ = n[0];
        vertical_ = n[1] == 1;
        text_size_ = std::clamp(n[2], 1, largest_text_size);
        if (font_ != 0) {
          note(c.offset, 'Y',
               "RIPscrip's stroked fonts are no part of the PC: drawn in the 8x8 font at their size");
        }
      }
      break;
    case 'X':  // RIP_PIXEL
      if (take(2)) graphics_.put_pixel(n[0], n[1], graphics_.colour());
      break;
    case 'L':  // RIP_LINE
      if (take(4)) graphics_.line(n[0], n[1], n[2], n[3]);
      break;
    case 'R':  // RIP_RECTANGLE
      if (take(4)) graphics_.rectangle(n[0], n[1], n[2], n[3]);
      break;
    case 'B':  // RIP_BAR
      if (take(4)) graphics_.bar(n[0], n[1], n[2], n[3]);
      break;
    case 'C':  // RIP_CIRCLE
      if (take(3)) graphics_.circle(n[0], n[1], n[2]);
      break;
    case 'O':  // RIP_OVAL
    case 'V':  // RIP_OVAL_ARC
      if (take(6)) graphics_.arc(n[0], n[1], n[2], n[3], n[4], n[5]);
      break;
    case 'o':  // RIP_FILLED_OVAL
      if (take(4)) graphics_.filled_oval(n[0], n[1], n[2], n[3]);
      break;
    case 'A':  // RIP_ARC
      if (take(5)) graphics_.arc(n[0], n[1], n[2], n[3], n[4], RipGraphics::round_y(n[4]));
      break;
    case 'I':  // RIP_PIE_SLICE
      if (take(5)) graphics_.pie_slice(n[0], n[1], n[2], n[3], n[4], RipGraphics::round_y(n[4]));
      break;
    case 'i':  // RIP_OVAL_PIE_SLICE
      if (take(6)) graphics_.pie_slice(n[0], n[1], n[2], n[3], n[4], n[5]);
      break;
    case 'Z':  // RIP_BEZIER
      if (take(9)) {
        graphics_.bezier({{{n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}, {n[6], n[7]}}}, n[8]);
      }
      break;
    case 'P':  // RIP_POLYGON
    case 'p':  // RIP_FILL_POLYGON
    case 'l':  // RIP_POLYLINE
      polygon(c, a);
      break;
    case 'F':  // RIP_FILL
      if (take(3)) graphics_.flood_fill(n[0], n[1], n[2]);
      break;
    case '=': {  // RIP_LINE_STYLE
      int style = 0;
      int pattern = 0;
      int thickness = 1;
      if (a.number(2, style) && a.number(4, pattern) && a.number(2, thickness)) {
        graphics_.set_line_style(static_cast<LineStyle>(std::clamp(style, 0, 4)),
                                 static_cast<std::uint16_t>(pattern), thickness);
      } else {
        cut_short();
      }
      break;
    }
    case 'S':  // RIP_FILL_STYLE
      if (take(2)) graphics_.set_fill_style(n[0], n[1]);
      break;
    case 's':  // RIP_FILL_PATTERN
      if (take(9)) {
        std::array<std::uint8_t, 8> rows{};
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(n[i]);
        graphics_.set_fill_pattern(rows, n[8]);
      }
      break;
    default:
      note(c.offset, c.letter,
           std::string("RIPscrip command '") + c.letter + "' is none of v1.54's level-0 commands, left out");
      break;
  }
}

// What a script's lines are taken to: the text lines' bytes as they come, line endings and all, and
// each line of commands once it has arrived whole, its continuations joined, from after its "!".
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void text(std::string_view bytes) = 0;
  virtual void commands(std::string_view joined, std::size_t offset) = 0;
};

// The script's lines from its bytes as they arrive, in pieces of any size: a line is known for text
// from its first two bytes, and its text goes on at once; a line of commands waits for its end, and
// for the next line where it ends in a "\" that joins that one to it.
class ScriptLines {
 public:
  explicit ScriptLines(LineSink& sink) : sink_(sink) {}

  void write(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (kind_ == Kind::text) {
        // The rest of a text line at once, up to its end.
        const std::size_t end = bytes.find('\n', i);
        const std::size_t until = end == std::string_view::npos ? bytes.size() : end + 1;
        sink_.text(bytes.substr(i, until - i));
        at_ += until - i;
        i = until;
        if (end != std::string_view::npos) kind_ = Kind::unknown;
        continue;
      }
      const char b = bytes[i++];
      if (kind_ == Kind::unknown && line_.empty()) {
        line_offset_ = at_;
        if (joining_) {
          joining_ = false;
          joined_.pop_back();  // the backslash that joined this line on
          kind_ = Kind::joined;
        }
      }
      ++at_;
      line_ += b;
      if (b == '\n') {
        if (kind_ == Kind::unknown) kind_ = command_line(line_) ? Kind::command : Kind::text;
        if (kind_ == Kind::text) {
          sink_.text(line_);
          line_.clear();
          kind_ = Kind::unknown;
        } else {
          line_done();
        }
        continue;
      }
      if (kind_ == Kind::unknown && (line_.size() >= 2 || (b != '!' && b != '\x01' && b != '\x02'))) {
        if (command_line(line_)) {
          kind_ = Kind::command;
        } else {
          kind_ = Kind::text;
          sink_.text(line_);
          line_.clear();
        }
      }
    }
  }

  // The data is over: a line cut short of its end is taken as it is, and a "\" with no line after it
  // joins nothing.
  void end() {
    if (!line_.empty()) {
      if (kind_ == Kind::unknown) kind_ = command_line(line_) ? Kind::command : Kind::text;
      if (kind_ == Kind::text) {
        sink_.text(line_);
        line_.clear();
      } else {
        line_done();
      }
    }
    if (joining_) {
      joining_ = false;
      sink_.commands(joined_, joined_offset_);
    }
    kind_ = Kind::unknown;
  }

 private:
  enum class Kind : std::uint8_t { unknown, text, command, joined };

  static std::string_view without_ending(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }
  static bool command_line(std::string_view line) { return starts_rip_line(without_ending(line)); }

  // A line of commands, or one joined to it, has arrived whole.
  void line_done() {
    const std::string_view text = without_ending(line_);
    if (kind_ == Kind::command) {
      joined_.assign(text.substr(1));
      joined_offset_ = line_offset_ + 1;
    } else {
      joined_ += text;
    }
    line_.clear();
    kind_ = Kind::unknown;
    if (continues(joined_)) {
      joining_ = true;
      return;
    }
    sink_.commands(joined_, joined_offset_);
  }

  LineSink& sink_;
  Kind kind_ = Kind::unknown;
  std::string line_;  // the line so far, where it is not yet known for text, or is one of commands
  std::size_t line_offset_ = 0;
  std::string joined_;  // a line of commands and those joined to it
  std::size_t joined_offset_ = 0;
  bool joining_ = false;  // the next line joins `joined_`
  std::size_t at_ = 0;    // the bytes written
};

// The script's lines drawn: text into the text window, commands on the screen.
class DrawnLines final : public LineSink {
 public:
  explicit DrawnLines(Drawing& drawing) : drawing_(drawing) {}
  void text(std::string_view bytes) override { drawing_.text(bytes); }
  void commands(std::string_view joined, std::size_t offset) override {
    drawing_.text_done();
    for (const Command& c : commands_of(joined, offset)) {
      if (c.letter == '#' && c.level == 0) break;  // RIP_NO_MORE
      drawing_.command(c);
    }
  }

 private:
  Drawing& drawing_;
};

// The text lines alone, for the piece.
class TextLines final : public LineSink {
 public:
  void text(std::string_view bytes) override { text_ += bytes; }
  void commands(std::string_view, std::size_t) override {}
  std::string text_;
};

std::string_view as_chars(Bytes data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};  // NOLINT: bytes
}

}  // namespace

struct RipReader::Reading {
  Drawing drawing;
  DrawnLines sink{drawing};
  ScriptLines lines{sink};
};

RipReader::RipReader(std::span<const std::uint8_t> file)
    : script_(script_of(file)), reading_(std::make_unique<Reading>()) {}

RipReader::~RipReader() = default;

void RipReader::take(std::size_t end) {
  end = std::min(end, script_.size());
  if (end <= taken_) return;
  reading_->lines.write(as_chars(script_.subspan(taken_, end - taken_)));
  taken_ = end;
}

const std::vector<std::uint8_t>& RipReader::pixels() {
  return reading_->drawing.painted();
}

const std::array<std::uint8_t, 16>& RipReader::palette() const {
  return reading_->drawing.palette();
}

RipScreen RipReader::finish() {
  take(script_.size());
  reading_->lines.end();
  return reading_->drawing.finish();
}

RipScreen draw_rip(std::span<const std::uint8_t> file) {
  return RipReader(file).finish();
}

Piece read_rip(std::span<const std::uint8_t> file, int columns) {
  Begun begun = begin_piece(Format::rip, file);
  Piece& piece = begun.piece;
  TextLines parts;
  ScriptLines lines(parts);
  lines.write(as_chars(script_of(file)));
  lines.end();
  const int width = std::min(columns > 0 ? columns : width_from_sauce(piece, window_columns), max_columns);
  const std::unique_ptr<TextStream> stream = open_ansi_stream(width);
  stream->write(std::span(reinterpret_cast<const std::uint8_t*>(parts.text_.data()),  // NOLINT: bytes
                          parts.text_.size()));
  stream->finish(piece);
  return std::move(piece);
}

bool shaped_as_rip(std::span<const std::uint8_t> file) {
  const Bytes data = script_of(file);
  const std::string_view all(reinterpret_cast<const char*>(data.data()), data.size());  // NOLINT: bytes
  static constexpr std::string_view level_0 = "wv*eEgH>cQaWmT@YXLRBCOoAVIiZPplF=Ss#";
  for (const Line& line : lines_of(all)) {
    if (starts_rip_line(line.text) && line.text.size() > 2 &&
        level_0.find(line.text[2]) != std::string_view::npos)
      return true;
  }
  return false;
}

}  // namespace art
