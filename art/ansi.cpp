// ANSI: text through the console driver's art-file mode (pc/ansi_art.h) at the width SAUCE gives, 80
// columns where it gives none, the whole piece kept and the 24-bit colours of modern editors with it.
#include <algorithm>

#include "art/readers.h"
#include "art/reading.h"
#include "art/text_stream.h"
#include "pc/ansi_art.h"

namespace art {

namespace {
constexpr int unsaid_width = 80;

// DOS stops typing a text at its end-of-file byte, as the editors that save the record after it mean.
Bytes before_end_of_file(Bytes data) {
  return data.first(
      static_cast<std::size_t>(std::find(data.begin(), data.end(), end_of_file) - data.begin()));
}

class AnsiStream final : public TextStream {
 public:
  explicit AnsiStream(int width) : reader_(width) {}

  void write(Bytes bytes) override {
    if (ended_) return;
    const Bytes text = before_end_of_file(bytes);
    ended_ = text.size() < bytes.size();
    reader_.write(text);
  }
  const pc::Canvas& canvas() const override { return reader_.canvas(); }
  void finish(Piece& piece) override {
    pc::AnsiArt art = reader_.finish();
    piece.width = art.width;
    piece.height = art.height;
    piece.cells = std::move(art.cells);
    piece.colours = std::move(art.colours);
    piece.notes.insert(piece.notes.end(), art.notes.begin(), art.notes.end());
  }

 private:
  pc::AnsiArtReader reader_;
  bool ended_ = false;
};
}  // namespace

std::unique_ptr<TextStream> open_ansi_stream(int width) {
  return std::make_unique<AnsiStream>(width);
}

std::span<const std::uint8_t> ansi_text(std::span<const std::uint8_t> file) {
  return before_end_of_file(file.first(read_sauce(file).data_end));
}

Piece read_ansi(std::span<const std::uint8_t> file, int columns) {
  auto [piece, data] = begin_piece(Format::ansi, file);
  const int width = std::min(columns > 0 ? columns : width_from_sauce(piece, unsaid_width), max_columns);
  AnsiStream stream(width);
  stream.write(data);
  stream.finish(piece);
  return std::move(piece);
}

}  // namespace art
