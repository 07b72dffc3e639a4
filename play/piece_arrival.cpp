// A piece drawn as it would arrive over a serial line: ten bits a byte at the speed chosen, Space to
// pause, + and - to change the speed, any other key to skip to the end.
#include <algorithm>
#include <memory>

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

// The line carries baud / 10 bytes a second: at each of the 70 retraces a second, the bytes due by then.
void arrive_at(Arrival& arrival, View& v, std::uint32_t& baud) {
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
      const std::uint64_t due =
          sent_at_speed + retraces_at_speed * baud / (bits_a_byte * pc::timing::retraces_a_second);
      sent = static_cast<std::size_t>(std::min<std::uint64_t>(due, arrival.size()));
    }
    arrival.take(sent, v);
    put_arrival_hints(v, baud, paused);
    if (sent < arrival.size()) common::wait_retrace();
  }
}

}  // namespace

void arrive(const Shown& shown, std::span<const std::uint8_t> file, View& v, std::uint32_t& baud) {
  const art::Piece& piece = shown.piece;
  const std::span<const std::uint8_t> data = file.first(art::read_sauce(file).data_end);
  std::unique_ptr<Arrival> arrival;
  if (auto stream = art::open_text_stream(piece.format, piece.width)) {
    arrival = std::make_unique<TextArrival>(std::move(stream), data, piece.ice_colours);
  } else {
    arrival = std::make_unique<CellArrival>(shown, data.size());
  }
  arrive_at(*arrival, v, baud);
}

}  // namespace play
