#include "art/reading.h"

#include <algorithm>

namespace art {

namespace {

// A format's mark as a message shows it: its printable runs in quotes, the other bytes in hex.
std::string shown(std::string_view mark) {
  std::string s;
  bool quoted = false;
  for (const char c : mark) {
    const bool printable = c >= 0x20 && c < 0x7F;
    if (quoted && !printable) s += '"';
    if (!s.empty() && !(quoted && printable)) s += ' ';
    if (printable) {
      if (!quoted) s += '"';
      s += c;
    } else {
      static constexpr char hex[] = "0123456789ABCDEF";
      s += "0x";
      s += hex[(c >> 4) & 0xF];
      s += hex[c & 0xF];
    }
    quoted = printable;
  }
  return quoted ? s + '"' : s;
}

}  // namespace

Begun begin_piece(Format format, Bytes file, std::string_view mark) {
  SauceRead read = read_sauce(file);
  Begun b{Piece{}, file.first(read.data_end)};
  if (!starts_with(b.data, mark)) {
    throw Error(0, std::string("not ") + name_of(format) + ": it does not start with " + shown(mark));
  }
  Piece& p = b.piece;
  p.format = format;
  p.notes = std::move(read.notes);
  if (read.sauce) {
    // A format whose own header says iCE colours or not overrides this later; the rest only SAUCE says.
    p.ice_colours = read.sauce->ice_colours;
    p.letter_spacing = read.sauce->letter_spacing;
    p.aspect_ratio = read.sauce->aspect_ratio;
    p.font_name = read.sauce->font_name;
    p.cell_height = cell_height_of_font(p.font_name).value_or(p.cell_height);
    p.sauce = std::move(read.sauce);
  }
  return b;
}

int width_from_sauce(Piece& piece, int fallback) {
  const std::optional<int> columns = piece.sauce ? piece.sauce->columns() : std::nullopt;
  if (!columns) return fallback;
  if (*columns > max_columns) {
    piece.notes.push_back("SAUCE gives a width of " + std::to_string(*columns) + " columns, more than the " +
                          std::to_string(max_columns) + " drawn: " + std::to_string(fallback) + " taken");
    return fallback;
  }
  return *columns;
}

void need(Bytes data, std::size_t at, std::size_t n, const std::string& what) {
  if (at > data.size() || n > data.size() - at) {
    throw Error(data.size(), "the file ends inside " + what + " (" + std::to_string(n) + " bytes from byte " +
                                 std::to_string(at) + ")");
  }
}

void read_palette(Bytes data, std::size_t at, const std::array<std::uint8_t, 16>& entries, Piece& piece) {
  Palette palette;
  bool above = false;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto c = data.subspan(at + 3 * std::size_t{entries[i]}, 3);
    above = above || std::any_of(c.begin(), c.end(), [](std::uint8_t v) { return v > 63; });
    palette[i] = {static_cast<std::uint8_t>(c[0] & 63), static_cast<std::uint8_t>(c[1] & 63),
                  static_cast<std::uint8_t>(c[2] & 63)};
  }
  if (above) {
    piece.notes.push_back(byte_offset(at) +
                          "a palette component above 63: its low 6 bits kept, as the DAC keeps them");
  }
  piece.palette = palette;
}

void read_font(Bytes data, std::size_t at, int height, int count, Piece& piece) {
  const auto rows = data.subspan(at, static_cast<std::size_t>(height * count));
  piece.font = Font{height, count, {rows.begin(), rows.end()}};
  piece.cell_height = height;
}

}  // namespace art
