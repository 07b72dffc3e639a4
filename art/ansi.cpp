// ANSI: text through the console driver's art-file mode (pc/ansi_art.h) at the width SAUCE gives, 80
// columns where it gives none, the whole piece kept and the 24-bit colours of modern editors with it.
#include <algorithm>

#include "art/readers.h"
#include "art/reading.h"
#include "pc/ansi_art.h"

namespace art {

namespace {
constexpr int unsaid_width = 80;
}  // namespace

namespace {
// DOS stops typing a text at its end-of-file byte, as the editors that save the record after it mean.
Bytes before_end_of_file(Bytes data) {
  return data.first(
      static_cast<std::size_t>(std::find(data.begin(), data.end(), end_of_file) - data.begin()));
}
}  // namespace

std::span<const std::uint8_t> ansi_text(std::span<const std::uint8_t> file) {
  return before_end_of_file(file.first(read_sauce(file).data_end));
}

Piece read_ansi(std::span<const std::uint8_t> file, int columns) {
  auto [piece, data] = begin_piece(Format::ansi, file);
  data = before_end_of_file(data);
  const int width =
      std::min(columns > 0 ? columns : width_from_sauce(piece, unsaid_width), pc::Canvas::max_columns);
  pc::AnsiArt art = pc::read_ansi_art(data, width);
  piece.width = art.width;
  piece.height = art.height;
  piece.cells.resize(art.cells.size() / 2);
  for (std::size_t i = 0; i < piece.cells.size(); ++i)
    piece.cells[i] = {art.cells[2 * i], art.cells[2 * i + 1]};
  piece.colours.resize(art.colours.size());
  for (std::size_t i = 0; i < art.colours.size(); ++i) {
    piece.colours[i] = {art.colours[i].foreground, art.colours[i].background};
  }
  piece.notes.insert(piece.notes.end(), art.notes.begin(), art.notes.end());
  return std::move(piece);
}

}  // namespace art
