// A piece on the screen: the file read through DOS, the VGA set up as the piece asks (its font, the
// 50-row mode of an 8-row font, iCE colours, its palette), the piece drawn as it would arrive over a
// serial line at the speed chosen, then kept whole and scrolled; Tab shows its SAUCE record.
#include <algorithm>
#include <memory>
#include <optional>

#include "art/piece_font.h"
#include "art/readers.h"
#include "art/sauce.h"
#include "art/text_stream.h"
#include "common/keys.h"
#include "common/platform.h"
#include "pc/canvas.h"
#include "pc/dac.h"
#include "pc/fonts.h"
#include "pc/rendition.h"
#include "pc/video.h"
#include "play/play.h"

namespace play {

namespace {

using namespace common::keys;

constexpr std::uint16_t read_chunk = 32768;
constexpr int side_step = 8;  // columns a Left or Right moves a wide piece

constexpr std::uint8_t blank_attribute = 0x07;
constexpr int columns = pc::text_columns;

// --- reading ---------------------------------------------------------------------------------------

struct Loaded {
  std::vector<std::uint8_t> bytes;
  std::string failure;  // why the file could not be read, or empty
};

Loaded load(const std::string& path, std::uint32_t size) {
  Loaded loaded;
  if (size > largest_file) {
    loaded.failure = "The file is " + grouped(size) + " bytes: the player reads files of up to " +
                     grouped(largest_file) + ".";
    return loaded;
  }
  const auto opened = common::open_file(path);
  if (!opened.ok()) {
    loaded.failure =
        "The file cannot be opened (DOS error " + std::to_string(static_cast<int>(opened.error)) + ").";
    return loaded;
  }
  loaded.bytes.resize(size);
  std::size_t got = 0;
  while (got < loaded.bytes.size()) {
    const std::size_t n = std::min<std::size_t>(read_chunk, loaded.bytes.size() - got);
    const auto read = common::read_file(opened.value, std::span(loaded.bytes).subspan(got, n));
    if (!read.ok() || read.value == 0) break;
    got += read.value;
  }
  common::close_file(opened.value);
  loaded.bytes.resize(got);
  return loaded;
}

// --- the VGA as the piece asks ---------------------------------------------------------------------

void set_up_video(const art::Piece& piece) {
  common::set_video_mode(pc::mode_text);
  common::hide_cursor();
  const art::PieceFont shown = art::piece_font(piece);
  if (shown.from == art::PieceFont::From::own) {
    const art::Font& font = *piece.font;
    const auto height = static_cast<std::uint8_t>(font.height);
    const std::span rows(font.rows);
    const std::size_t half = static_cast<std::size_t>(256 * font.height);
    common::load_font(rows.first(std::min(half, rows.size())), height, 0, 0, true);
    if (piece.has_512_glyphs() && rows.size() >= 2 * half) {
      // Attribute bit 3 chooses map 1, the second 256; the foreground keeps the 8 colours of bits 0-2.
      common::load_font(rows.subspan(half, half), height, 0, 1, false);
      common::select_character_maps(0x04);
      for (std::uint8_t i = 8; i < 16; ++i) {
        common::set_palette_register(i, pc::standard_palette_registers[i - 8]);
      }
    }
  } else if (shown.from == art::PieceFont::From::named && shown.font.rows != pc::fonts::cp437_8x16.rows) {
    common::load_font({shown.font.rows, shown.font.bytes()}, static_cast<std::uint8_t>(shown.font.height), 0,
                      0, true);
  } else if (shown.from == art::PieceFont::From::cell_height) {
    // The ROM's fonts, 8x8 and 8x14, through the video BIOS.
    common::load_rom_font(static_cast<std::uint8_t>(shown.font.height), 0, true);
  }
  if (piece.ice_colours) common::set_blink(false);
  if (piece.palette) {
    for (std::size_t i = 0; i < piece.palette->size(); ++i) {
      const pc::Rgb6 c = (*piece.palette)[i];
      common::port_out(pc::port_dac_write_index, pc::standard_palette_registers[i]);
      common::port_out(pc::port_dac_data, c.r);
      common::port_out(pc::port_dac_data, c.g);
      common::port_out(pc::port_dac_data, c.b);
    }
  }
}

// A cell's attribute with its own 24-bit colours, where it has them, as the nearest the text mode shows.
std::uint8_t shown_attribute(std::uint8_t attribute, std::uint32_t foreground, std::uint32_t background,
                             bool ice) {
  if (foreground != pc::from_attribute) {
    attribute = static_cast<std::uint8_t>((attribute & 0xF0) | pc::nearest_text_colour(foreground, 16));
  }
  if (background != pc::from_attribute) {
    const std::uint8_t bg = pc::nearest_text_colour(background, ice ? 16 : 8);
    attribute = static_cast<std::uint8_t>((attribute & (ice ? 0x0F : 0x8F)) | bg << 4);
  }
  return attribute;
}

// --- the screen over a piece -----------------------------------------------------------------------

struct View {
  int screen_rows = pc::text_rows;
  int rows = pc::text_rows;  // of the piece; the one under them has the hints where there is room
  bool hints = false;
  int top = 0;
  int left = 0;
};

View view_for(int piece_height) {
  View v;
  v.screen_rows = common::screen_rows();
  v.hints = piece_height < v.screen_rows;
  v.rows = v.hints ? v.screen_rows - 1 : v.screen_rows;
  return v;
}

void keep_in_piece(View& v, int width, int height) {
  v.top = std::clamp(v.top, 0, std::max(0, height - v.rows));
  v.left = std::clamp(v.left, 0, std::max(0, width - columns));
}

// The rows of the view from `cell(row, column)`, glyph and attribute, blank past the piece.
template <class CellOf>
void draw_view(const View& v, int width, int height, CellOf cell) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(v.rows) * columns * 2);
  std::size_t at = 0;
  for (int r = 0; r < v.rows; ++r) {
    const int row = v.top + r;
    for (int c = 0; c < columns; ++c) {
      const int column = v.left + c;
      std::pair<std::uint8_t, std::uint8_t> shown{' ', blank_attribute};
      if (row < height && column < width) shown = cell(row, column);
      page[at++] = shown.first;
      page[at++] = shown.second;
    }
  }
  common::poke_block(pc::segment_text, 0, page);
}

struct Shown {
  const art::Piece& piece;
  std::vector<std::uint8_t> attributes;  // each cell's, its 24-bit colours made text colours
};

Shown shown_piece(const art::Piece& piece) {
  Shown s{piece, {}};
  s.attributes.reserve(piece.cells.size());
  for (std::size_t i = 0; i < piece.cells.size(); ++i) {
    const art::CellColours c = piece.colours.empty() ? art::CellColours{} : piece.colours[i];
    s.attributes.push_back(
        shown_attribute(piece.cells[i].attribute, c.foreground, c.background, piece.ice_colours));
  }
  return s;
}

void draw_piece(const View& v, const Shown& s) {
  const int width = s.piece.width;
  draw_view(v, width, s.piece.height, [&](int row, int column) {
    const std::size_t i =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
    return std::pair{s.piece.cells[i].glyph, s.attributes[i]};
  });
}

// --- the arrival -----------------------------------------------------------------------------------

std::string speed_text(std::uint32_t baud) {
  return baud == 0 ? "at once" : grouped(baud) + " bps";
}

std::uint32_t faster(std::uint32_t baud) {
  for (const std::uint32_t s : line_speeds) {
    if (s > baud) return s;
  }
  return fastest_baud;
}
std::uint32_t slower(std::uint32_t baud) {
  std::uint32_t found = slowest_baud;
  for (const std::uint32_t s : line_speeds) {
    if (s < baud) found = s;
  }
  return found;
}

// What has arrived of a piece, drawn at each retrace.
class Arrival {
 public:
  virtual ~Arrival() = default;
  virtual std::size_t size() const = 0;
  // Takes the bytes up to `end`, and draws what they show; the view follows the drawing down.
  virtual void take(std::size_t end, View& v) = 0;
};

// A piece of text (ANSI, PCBoard, Avatar), through its format's stream onto a canvas of its width.
class TextArrival final : public Arrival {
 public:
  TextArrival(std::unique_ptr<art::TextStream> stream, std::span<const std::uint8_t> text, bool ice)
      : stream_(std::move(stream)), text_(text), ice_(ice) {}
  std::size_t size() const override { return text_.size(); }
  void take(std::size_t end, View& v) override {
    if (end > taken_) stream_->write(text_.subspan(taken_, end - taken_));
    taken_ = std::max(taken_, end);
    const pc::Canvas& canvas = stream_->canvas();
    const int cursor_row = canvas.cursor().row;
    if (cursor_row >= v.top + v.rows) v.top = cursor_row - v.rows + 1;
    const auto cells = canvas.cells();
    const auto colours = canvas.colours();
    const auto width = static_cast<std::size_t>(canvas.width());
    draw_view(v, canvas.width(), canvas.height(), [&](int row, int column) {
      const std::size_t i = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
      const pc::CellColours c = colours.empty() ? pc::CellColours{} : colours[i];
      return std::pair{cells[i].glyph, shown_attribute(cells[i].attribute, c.foreground, c.background, ice_)};
    });
  }

 private:
  std::unique_ptr<art::TextStream> stream_;
  std::span<const std::uint8_t> text_;
  bool ice_;
  std::size_t taken_ = 0;
};

// A piece of cells (BIN, XBin and the rest): the cells in order as their share of the bytes arrives.
class CellArrival final : public Arrival {
 public:
  CellArrival(const Shown& shown, std::size_t bytes)
      : shown_(shown), bytes_(std::max<std::size_t>(bytes, 1)) {}
  std::size_t size() const override { return bytes_; }
  void take(std::size_t end, View& v) override {
    const art::Piece& p = shown_.piece;
    const std::size_t cells = p.cells.size() * std::min(end, bytes_) / bytes_;
    const int width = std::max(p.width, 1);
    const int last_row = static_cast<int>(cells / static_cast<std::size_t>(width));
    if (last_row >= v.top + v.rows) v.top = last_row - v.rows + 1;
    draw_view(v, p.width, p.height, [&](int row, int column) {
      const std::size_t i =
          static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
      if (i >= cells) return std::pair<std::uint8_t, std::uint8_t>{' ', blank_attribute};
      return std::pair{p.cells[i].glyph, shown_.attributes[i]};
    });
  }

 private:
  const Shown& shown_;
  std::size_t bytes_;
};

void put_arrival_hints(const View& v, std::uint32_t baud, bool paused) {
  if (!v.hints) return;
  const std::string speed = speed_text(baud);
  put_hints(v.screen_rows - 1,
            {{"Space", paused ? "Go on" : "Pause"}, {"+ -", speed}, {"Any key", "Skip to the end"}});
}

// Draws the piece as it arrives at `baud`, until it has arrived or a key skips the rest. The line
// carries baud / 10 bytes a second: at each of the 70 retraces a second, the bytes due by then.
void arrive(Arrival& arrival, View& v, std::uint32_t baud) {
  constexpr std::uint64_t retraces_a_second = 70;
  constexpr std::uint64_t bits_a_byte = 10;
  std::size_t sent = 0;
  std::size_t sent_at_speed = 0;  // what had arrived when the speed was last set
  std::uint64_t retraces_at_speed = 0;
  bool paused = false;
  while (sent < arrival.size()) {
    if (common::key_ready()) {
      const std::uint8_t key = common::wait_key();
      if (key == extended) {
        common::wait_key();
        break;
      }
      if (key == space) {
        paused = !paused;
      } else if (key == '+' || key == '=' || key == '-') {
        baud = key == '-' ? slower(baud) : faster(baud);
        sent_at_speed = sent;
        retraces_at_speed = 0;
      } else {
        break;
      }
    }
    if (!paused) {
      ++retraces_at_speed;
      const std::uint64_t due = sent_at_speed + retraces_at_speed * baud / (bits_a_byte * retraces_a_second);
      sent = static_cast<std::size_t>(std::min<std::uint64_t>(due, arrival.size()));
    }
    arrival.take(sent, v);
    put_arrival_hints(v, baud, paused);
    if (sent < arrival.size()) common::wait_retrace();
  }
}

// --- the record ------------------------------------------------------------------------------------

std::vector<std::string> record_lines(const Entry& entry, const art::Piece& piece) {
  std::vector<std::string> lines;
  const auto field = [&](std::string_view name, const std::string& value) {
    if (!value.empty()) lines.push_back(std::string(name) + value);
  };
  if (piece.sauce) {
    const art::Sauce& s = *piece.sauce;
    field("Title    ", shown_name(s.title));
    field("Author   ", shown_name(s.author));
    field("Group    ", shown_name(s.group));
    field("Date     ", date_text(s.date));
  } else {
    lines.emplace_back("No SAUCE record.");
  }
  field("File     ", shown_name(entry.name) + ", " + grouped(entry.size) + " bytes");
  field("Format   ", std::string(art::name_of(piece.format)) + ", " + std::to_string(piece.width) + " x " +
                         std::to_string(piece.height));
  field("Font     ", piece.font ? "its own, 8x" + std::to_string(piece.font->height) : piece.font_name);
  if (piece.ice_colours) lines.emplace_back("Colours  iCE (bright backgrounds)");
  if (piece.sauce && !piece.sauce->comments.empty()) {
    lines.emplace_back("");
    for (const auto& c : piece.sauce->comments) lines.push_back(shown_name(c));
  }
  if (!piece.notes.empty()) {
    lines.emplace_back("");
    for (const auto& n : piece.notes) lines.push_back(n);
  }
  return lines;
}

void say(const std::string& title, const std::vector<std::string>& lines) {
  common::set_video_mode(pc::mode_text);
  common::hide_cursor();
  put_box(pc::text_rows, title, lines);
  put_hints(pc::text_rows - 1, {{"Any key", "Back"}});
  if (common::wait_key() == extended) common::wait_key();
}

}  // namespace

Leave show_piece(const std::vector<std::string>& folder, const Entry& entry, const Settings& settings,
                 bool alone) {
  const Loaded loaded = load(dos_path(folder, entry.name), entry.size);
  if (!loaded.failure.empty()) {
    say(shown_name(entry.name), {loaded.failure});
    return alone ? Leave::quit : Leave::list;
  }
  std::optional<art::Piece> read;
  try {
    read = art::read_piece(entry.name, loaded.bytes);
  } catch (const std::exception& e) {
    say(shown_name(entry.name), {"This file cannot be shown:", e.what()});
    return alone ? Leave::quit : Leave::list;
  }
  const art::Piece& piece = *read;
  const Shown shown = shown_piece(piece);

  set_up_video(piece);
  View v = view_for(piece.height);

  if (settings.baud != 0) {
    const std::span<const std::uint8_t> data =
        std::span(loaded.bytes).first(art::read_sauce(loaded.bytes).data_end);
    std::unique_ptr<Arrival> arrival;
    if (auto stream = art::open_text_stream(piece.format, piece.width)) {
      arrival = std::make_unique<TextArrival>(std::move(stream), data, piece.ice_colours);
    } else {
      arrival = std::make_unique<CellArrival>(shown, data.size());
    }
    arrive(*arrival, v, settings.baud);
  }

  for (;;) {
    keep_in_piece(v, piece.width, piece.height);
    draw_piece(v, shown);
    if (v.hints) {
      put_hints(v.screen_rows - 1, {{"\x18\x19\x1B\x1A", "Scroll"},
                                    {"Tab", "SAUCE"},
                                    {"N P", "Next Previous"},
                                    {"Esc", alone ? "Quit" : "List"}});
    }
    const std::uint8_t key = common::wait_key();
    if (key == extended) {
      const std::uint8_t scan = common::wait_key();
      const int page = std::max(1, v.rows - 1);
      if (scan == scan_up) --v.top;
      if (scan == scan_down) ++v.top;
      if (scan == scan_page_up) v.top -= page;
      if (scan == scan_page_down) v.top += page;
      if (scan == scan_home) v.top = 0;
      if (scan == scan_end) v.top = piece.height;
      if (scan == scan_left) v.left -= side_step;
      if (scan == scan_right) v.left += side_step;
      continue;
    }
    if (key == escape) return alone ? Leave::quit : Leave::list;
    if (!alone && (key == 'n' || key == 'N')) return Leave::next;
    if (!alone && (key == 'p' || key == 'P')) return Leave::previous;
    if (key == tab) {
      put_box(v.screen_rows, "SAUCE", record_lines(entry, piece));
      if (common::wait_key() == extended) common::wait_key();
    }
  }
}

}  // namespace play
