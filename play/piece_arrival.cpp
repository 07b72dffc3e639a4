// A piece drawn as it would arrive over a serial line: ten bits a byte at the speed chosen, Space to
// pause, + and - to change the speed, any other key to skip to the end.
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "art/music.h"
#include "art/piece_font.h"
#include "art/sauce.h"
#include "art/text_stream.h"
#include "common/art_console.h"
#include "common/keys.h"
#include "common/platform.h"
#include "play/piece_screen.h"

namespace play {

namespace {

using namespace common::keys;

std::string speed_text(std::uint32_t baud) {
  return baud == 0 ? "at once" : grouped(baud) + " bps";
}

// What has arrived of a piece, drawn at each retrace.
class Arrival {
 public:
  virtual ~Arrival() = default;
  virtual std::size_t size() const = 0;
  // Takes the bytes up to `end`, or up to a change of line speed among them, and draws what they show;
  // the view follows the drawing down. Returns how far it took.
  virtual std::size_t take(std::size_t end, View& v) = 0;
  // The line speed the bytes taken last asked for (0 unlimited), if they asked.
  virtual std::optional<std::uint32_t> speed_change() { return std::nullopt; }
  // The tunes of the music strings that arrived since the last call.
  virtual std::vector<art::Tune> tunes() { return {}; }
  // What was drawn shown, with the hints under it where the view has them.
  virtual void show(const View& v, const Hints& hints) {
    if (v.hints) put_hints(v.screen_rows - 1, hints);
  }
};

// A text's bytes written into its format's stream, the way the line brings them: up to the end of each
// "*r", the end of a change of line speed if it is one, and of each SO, the end of a music string, so
// that what follows a foreground tune waits for it and a new speed holds from the byte after it.
class TextFeed {
 public:
  TextFeed(std::unique_ptr<art::TextStream> stream, std::span<const std::uint8_t> text)
      : stream_(std::move(stream)), text_(text) {}
  std::size_t size() const { return text_.size(); }
  art::TextStream& stream() { return *stream_; }
  const pc::ArtTerminal* terminal() const { return stream_->terminal(); }
  // Writes the bytes up to `end`, or up to a change of speed or a foreground tune among them; returns
  // how far it wrote.
  std::size_t feed(std::size_t end) {
    const pc::ArtTerminal* terminal = stream_->terminal();
    while (taken_ < end) {
      const auto rest = text_.subspan(taken_, end - taken_);
      constexpr std::uint8_t speed_end[] = {'*', 'r'};
      const auto speed_at = std::search(rest.begin(), rest.end(), std::begin(speed_end), std::end(speed_end));
      const auto so_at = std::find(rest.begin(), rest.end(), std::uint8_t{0x0E});
      std::size_t until = end;
      if (speed_at != rest.end()) until = taken_ + static_cast<std::size_t>(speed_at - rest.begin()) + 2;
      if (so_at != rest.end())
        until = std::min(until, taken_ + static_cast<std::size_t>(so_at - rest.begin()) + 1);
      stream_->write(text_.subspan(taken_, until - taken_));
      taken_ = until;
      if (terminal != nullptr && terminal->music.size() > music_seen_) {
        for (; music_seen_ < terminal->music.size(); ++music_seen_)
          tunes_.push_back(art::read_music(terminal->music[music_seen_], music_state_));
        if (std::any_of(tunes_.begin(), tunes_.end(), [](const art::Tune& t) { return !t.background; }))
          break;
      }
      if (terminal != nullptr && terminal->speed_changes != speeds_seen_) {
        speeds_seen_ = terminal->speed_changes;
        speed_ = terminal->line_speed;
        break;
      }
    }
    return taken_;
  }
  std::optional<std::uint32_t> speed_change() { return std::exchange(speed_, std::nullopt); }
  std::vector<art::Tune> tunes() { return std::exchange(tunes_, {}); }

 private:
  std::unique_ptr<art::TextStream> stream_;
  std::span<const std::uint8_t> text_;
  std::size_t taken_ = 0;
  std::uint32_t speeds_seen_ = 0;
  std::size_t music_seen_ = 0;
  art::MusicState music_state_;
  std::vector<art::Tune> tunes_;
  std::optional<std::uint32_t> speed_;
};

// A piece of text (ANSI, PCBoard, Avatar), through its format's stream onto a canvas of its width.
class TextArrival final : public Arrival {
 public:
  TextArrival(std::unique_ptr<art::TextStream> stream, std::span<const std::uint8_t> text,
              const art::Piece& piece)
      : feed_(std::move(stream), text), ice_(piece.ice_colours) {
    // The text's palette and font from its first byte: the standard ones, until it changes them. A
    // soft font the text loads is shown once chosen, where it is of the screen's height (the piece's
    // font, which the screen was set up in); the piece's own font is set again at the end.
    if (const pc::ArtTerminal* t = feed_.terminal()) {
      set_text_palette(art::palette_of(*t));
      if (piece.font_numbers != decltype(piece.font_numbers){}) {
        screen_font_height_ = piece.cell_height;
        show_font(*t);
      }
    }
  }
  std::size_t size() const override { return feed_.size(); }
  std::size_t take(std::size_t end, View& v) override {
    const std::size_t taken = feed_.feed(end);
    const pc::ArtTerminal* terminal = feed_.terminal();
    if (terminal != nullptr && terminal->palette_changes != palettes_seen_) {
      palettes_seen_ = terminal->palette_changes;
      set_text_palette(art::palette_of(*terminal));
    }
    if (terminal != nullptr && terminal->font_changes != fonts_seen_ && screen_font_height_ != 0) {
      fonts_seen_ = terminal->font_changes;
      show_font(*terminal);
    }
    const pc::Canvas& canvas = feed_.stream().canvas();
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
    return taken;
  }
  std::optional<std::uint32_t> speed_change() override { return feed_.speed_change(); }
  std::vector<art::Tune> tunes() override { return feed_.tunes(); }

 private:
  // The primary slot's font as the text has chosen it so far, of the screen's height: a soft font, a
  // numbered font the PC carries, else code page 437's.
  void show_font(const pc::ArtTerminal& terminal) const {
    const auto height = static_cast<std::uint8_t>(screen_font_height_);
    if (const auto font = art::chosen_font(terminal, screen_font_height_)) {
      common::load_font({font->rows, font->bytes()}, height, 0, 0, true);
    } else {
      common::load_rom_font(height, 0, true);
    }
  }

  TextFeed feed_;
  bool ice_;
  std::uint32_t palettes_seen_ = 0;
  std::uint32_t fonts_seen_ = 0;
  int screen_font_height_ = 0;  // where the text loads a soft font: the screen's font height
};

// A piece with pictures on the super VGA's screen of pixels: its text through the stream, the canvas's
// cells in the piece's font and palette and the pictures as they have come, drawn into a frame kept
// here, of which only what changed goes to display memory at each retrace; its hints drawn there too.
class PicturedArrival final : public Arrival {
 public:
  PicturedArrival(const PicturedPiece& p, std::unique_ptr<art::TextStream> stream,
                  std::span<const std::uint8_t> text)
      : p_(p), feed_(std::move(stream), text), frame_(pc::vbe::frame_bytes, 0), shown_(frame_) {
    feed_.stream().set_cell_height(p.font.height);
  }
  std::size_t size() const override { return feed_.size(); }
  std::size_t take(std::size_t end, View& v) override {
    const std::size_t taken = feed_.feed(end);
    const pc::Canvas& canvas = feed_.stream().canvas();
    const int cursor_row = canvas.cursor().row;
    if (cursor_row >= v.top + v.rows) v.top = cursor_row - v.rows + 1;
    const pc::ArtTerminal* terminal = feed_.terminal();
    if (terminal != nullptr) {
      // A picture is placed again while its data arrives (the last one grows), each earlier one once.
      const auto& pictures = terminal->pictures;
      const bool grown = terminal->picture_changes != changes_seen_;
      changes_seen_ = terminal->picture_changes;
      const std::size_t kept = grown && !placed_.empty() ? placed_.size() - 1 : placed_.size();
      placed_.resize(std::min(kept, pictures.size()));
      for (std::size_t i = placed_.size(); i < pictures.size(); ++i)
        placed_.push_back(placed_picture(p_.palette, pictures[i], p_.font.height, false));
    }
    const auto cells = canvas.cells();
    const auto colours = canvas.colours();
    const auto width = static_cast<std::size_t>(canvas.width());
    const bool ice = p_.piece.ice_colours;
    draw_glyph_rows(p_.font, v, 0, v.rows, canvas.width(), canvas.height(), frame_, [&](int row, int column) {
      const std::size_t i = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
      const std::uint8_t a = cells[i].attribute;
      GlyphCell g{cells[i].glyph, static_cast<std::uint8_t>(a & 0x0F),
                  static_cast<std::uint8_t>(ice ? a >> 4 : a >> 4 & 0x07)};
      if (!colours.empty()) {
        if (colours[i].foreground != pc::from_attribute) g.foreground = entry(colours[i].foreground);
        if (colours[i].background != pc::from_attribute) g.background = entry(colours[i].background);
      }
      return g;
    });
    draw_pictures(placed_, p_.font.height, v, 0, v.rows, frame_);
    return taken;
  }
  std::optional<std::uint32_t> speed_change() override { return feed_.speed_change(); }
  std::vector<art::Tune> tunes() override { return feed_.tunes(); }
  void show(const View& v, const Hints& hints) override {
    if (v.hints) draw_text_cells(p_.font, v.screen_rows - 1, 0, hint_cells(v.columns, hints), frame_);
    put_frame_changes(frame_, shown_);
  }

 private:
  std::uint8_t entry(std::uint32_t rgb) {
    const auto [at, fresh] = entries_.try_emplace(rgb, 0);
    if (fresh) at->second = nearest_entry(p_.palette, rgb);
    return at->second;
  }

  const PicturedPiece& p_;
  TextFeed feed_;
  std::vector<std::uint8_t> frame_;
  std::vector<std::uint8_t> shown_;  // what display memory holds: the frame as set up, black
  std::vector<PicturedPiece::Picture> placed_;
  std::uint32_t changes_seen_ = 0;
  std::unordered_map<std::uint32_t, std::uint8_t> entries_;
};

// A piece of cells (BIN, XBin and the rest): the cells in order as their share of the bytes arrives.
class CellArrival final : public Arrival {
 public:
  CellArrival(const Shown& shown, std::size_t bytes)
      : shown_(shown), bytes_(std::max<std::size_t>(bytes, 1)) {}
  std::size_t size() const override { return bytes_; }
  std::size_t take(std::size_t end, View& v) override {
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
    return end;
  }

 private:
  const Shown& shown_;
  std::size_t bytes_;
};

void show_arrival(Arrival& arrival, const View& v, std::uint32_t baud, bool paused) {
  const std::string speed = speed_text(baud);
  arrival.show(v, {{"Space", paused ? "Go on" : "Pause"}, {"+ -", speed}, {"Any key", "Skip to the end"}});
}

// The line carries baud / 10 bytes a second: at each of the 70 retraces a second, the bytes due by then.
// The tunes a piece's music strings play, note by note on the timer's channel 2 and the speaker's gate
// (ports 43h, 42h, 61h), at the retraces: a foreground tune holds the text until it has played, a
// background one plays as the text goes on, as the BBS terminals played them.
class TunePlayer {
 public:
  void add(art::Tune tune) {
    if (!playing()) next_us_ = now_us_;  // from now: nothing was waiting
    for (const art::MusicNote& n : tune.notes) notes_.push_back({n, tune.background});
  }
  // Whether a foreground tune is playing or waiting: the text waits for it.
  bool holding() const {
    return std::any_of(notes_.begin(), notes_.end(), [](const Queued& q) { return !q.background; }) ||
           now_us_ < foreground_until_us_;
  }
  bool playing() const { return !notes_.empty() || sounding_; }
  // One retrace on: each note due by now begun, and stopped when its time is up.
  void step() {
    now_us_ += retrace_us;
    for (;;) {
      if (sounding_ && silence_us_ <= now_us_ && silence_us_ <= next_us_) quiet();
      if (notes_.empty() || next_us_ > now_us_) break;
      const Queued q = notes_.front();
      notes_.pop_front();
      if (q.note.hertz > 0) {
        sound(q.note.hertz);
        silence_us_ = next_us_ + q.note.sounded;
      } else {
        quiet();
      }
      next_us_ += q.note.sounded + q.note.silent;
      if (!q.background) foreground_until_us_ = next_us_;
    }
  }
  void stop() {
    notes_.clear();
    quiet();
  }

 private:
  static constexpr std::uint64_t retrace_us = 1'000'000 / pc::timing::retraces_a_second;
  struct Queued {
    art::MusicNote note;
    bool background = false;
  };
  void sound(double hertz) {
    constexpr double timer_hertz = 1'193'182;
    const auto divisor = static_cast<std::uint16_t>(std::clamp(timer_hertz / hertz, 1.0, 65535.0));
    common::port_out(0x43, 0xB6);  // channel 2, low then high byte, square wave
    common::port_out(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
    common::port_out(0x42, static_cast<std::uint8_t>(divisor >> 8));
    common::port_out(0x61, static_cast<std::uint8_t>(common::port_in(0x61) | 0x03));  // gate and speaker on
    sounding_ = true;
  }
  void quiet() {
    if (!sounding_) return;
    common::port_out(0x61, static_cast<std::uint8_t>(common::port_in(0x61) & ~0x03));
    sounding_ = false;
  }
  std::deque<Queued> notes_;
  std::uint64_t now_us_ = 0;
  std::uint64_t next_us_ = 0;     // when the next note begins
  std::uint64_t silence_us_ = 0;  // when the sounding note stops
  bool sounding_ = false;
  std::uint64_t foreground_until_us_ = 0;  // the text waits until then
};

// A RIPscrip screen, its reader drawing what has arrived: the rows that differ from those shown are
// put, and the palette where it changed, so that a retrace's few bytes cost a few rows.
class RipArrival final : public Arrival {
 public:
  explicit RipArrival(art::RipReader& reader)
      : reader_(reader), shown_(static_cast<std::size_t>(art::rip_width * art::rip_height), 0) {}
  std::size_t size() const override { return reader_.size(); }
  std::size_t take(std::size_t end, View&) override {
    reader_.take(end);
    const std::vector<std::uint8_t>& pixels = reader_.pixels();
    const auto row = [&](int y) {
      const auto at = static_cast<std::ptrdiff_t>(y) * art::rip_width;
      return std::equal(pixels.begin() + at, pixels.begin() + at + art::rip_width, shown_.begin() + at);
    };
    int first = 0;
    while (first < art::rip_height && row(first)) ++first;
    if (first < art::rip_height) {
      int last = art::rip_height - 1;
      while (row(last)) --last;
      put_rip_rows(pixels, first, last);
      const auto from = static_cast<std::ptrdiff_t>(first) * art::rip_width;
      const auto to = static_cast<std::ptrdiff_t>(last + 1) * art::rip_width;
      std::copy(pixels.begin() + from, pixels.begin() + to, shown_.begin() + from);
    }
    if (reader_.palette() != palette_) {
      palette_ = reader_.palette();
      put_rip_palette(palette_);
    }
    return end;
  }

 private:
  art::RipReader& reader_;
  std::vector<std::uint8_t> shown_;  // as put into the planes: a mode set's black
  std::array<std::uint8_t, 16> palette_ = art::rip_default_palette;
};

// `baud` is the speed the person chose, kept when + or - changes it; the text's own changes of pace
// (CSI *r) hold for this arrival only.
void arrive_at(Arrival& arrival, View& v, std::uint32_t& baud) {
  constexpr std::uint64_t bits_a_byte = 10;
  std::uint32_t pace = baud;
  std::size_t sent = 0;
  std::size_t sent_at_speed = 0;  // what had arrived when the speed was last set
  std::uint64_t retraces_at_speed = 0;
  bool paused = false;
  TunePlayer tunes;
  while (sent < arrival.size() || tunes.playing()) {
    if (sent >= arrival.size()) {
      // The text has arrived: the tunes play out, a key stops them.
      if (common::key_ready()) break;
      tunes.step();
      common::wait_retrace();
      continue;
    }
    if (common::key_ready()) {
      const std::uint8_t key = common::wait_key();
      if (key == extended) {
        common::wait_key();
        break;
      }
      if (key == space) {
        paused = !paused;
      } else if (key == '+' || key == '=' || key == '-') {
        pace = key == '-' ? slower(pace) : faster(pace);
        baud = pace;
        sent_at_speed = sent;
        retraces_at_speed = 0;
      } else {
        break;
      }
    }
    tunes.step();
    if (!paused && !tunes.holding()) {
      ++retraces_at_speed;
      const std::uint64_t due = pace == 0 ? arrival.size()
                                          : sent_at_speed + retraces_at_speed * pace /
                                                                (bits_a_byte * pc::timing::retraces_a_second);
      sent = static_cast<std::size_t>(std::min<std::uint64_t>(due, arrival.size()));
    }
    sent = arrival.take(sent, v);
    for (art::Tune& t : arrival.tunes()) tunes.add(std::move(t));
    if (const auto speed = arrival.speed_change()) {
      // The text's own pace from here on (0: the rest at once), as its terminal would have drawn it.
      pace = *speed;
      sent_at_speed = sent;
      retraces_at_speed = 0;
    }
    show_arrival(arrival, v, pace, paused);
    if (sent < arrival.size() || tunes.playing()) common::wait_retrace();
  }
  tunes.stop();
}

}  // namespace

void arrive_rip(art::RipReader& reader, std::uint32_t& baud) {
  RipArrival arrival(reader);
  View v;
  v.hints = false;  // a screen of graphics: no row of text for them
  arrive_at(arrival, v, baud);
}

void arrive_pictured(const PicturedPiece& p, std::span<const std::uint8_t> file, View& v, std::uint32_t& baud,
                     art::AnsiRules rules) {
  const std::span<const std::uint8_t> data = file.first(art::read_sauce(file).data_end);
  auto stream = art::open_text_stream(p.piece.format, p.piece.width, rules);
  if (!stream) return;
  PicturedArrival arrival(p, std::move(stream), data);
  arrive_at(arrival, v, baud);
}

void arrive(const Shown& shown, std::span<const std::uint8_t> file, View& v, std::uint32_t& baud,
            art::AnsiRules rules) {
  const art::Piece& piece = shown.piece;
  const std::span<const std::uint8_t> data = file.first(art::read_sauce(file).data_end);
  std::unique_ptr<Arrival> arrival;
  if (auto stream = art::open_text_stream(piece.format, piece.width, rules)) {
    arrival = std::make_unique<TextArrival>(std::move(stream), data, piece);
  } else {
    arrival = std::make_unique<CellArrival>(shown, data.size());
  }
  arrive_at(*arrival, v, baud);
  // Skipped to the end, or arrived: the piece's palette and font as the whole text leaves them.
  if (piece.palette) set_text_palette(*piece.palette);
  if (piece.font_numbers != decltype(piece.font_numbers){}) {
    // The VGA's own font, which the mode set loaded, where the piece is in it; else the piece's.
    if (art::is_vgas_own(art::piece_font(piece).font)) {
      common::load_rom_font(16, 0, true);
    } else {
      set_up_font(piece);
    }
  }
}

}  // namespace play
