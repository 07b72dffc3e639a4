// Tundra: glyphs in 24-bit colours, with commands that move the cursor and change the colours.
#include "art/canvas.h"
#include "art/formats.h"
#include "art/readers.h"
#include "art/reading.h"

namespace art {

namespace {

constexpr int unsaid_width = 80;

constexpr std::uint8_t move = 1;             // row, column: 32-bit words, from 0
constexpr std::uint8_t with_foreground = 2;  // glyph, foreground
constexpr std::uint8_t with_background = 4;  // glyph, background
constexpr std::uint8_t with_both = 6;        // glyph, foreground, background

std::uint32_t rgb(Bytes data, std::size_t at) {
  return be32(data, at) & 0xFFFFFF;  // the top byte is no colour's
}

}  // namespace

Piece read_tundra(std::span<const std::uint8_t> file) {
  const std::string_view mark = row_of(Format::tundra).mark;
  auto [piece, data] = begin_piece(Format::tundra, file, mark);
  pc::Canvas canvas(width_from_sauce(piece, unsaid_width), true);
  canvas.pen.foreground = 0xAAAAAA;  // the attribute 0x07's colours, as the VGA shows them
  canvas.pen.background = 0x000000;
  std::size_t p = mark.size();
  while (p < data.size() && !canvas.cut()) {
    const std::uint8_t command = data[p];
    const std::size_t argument_bytes = command == move              ? 8
                                       : command == with_foreground ? 5
                                       : command == with_background ? 5
                                       : command == with_both       ? 9
                                                                    : 0;
    if (data.size() - p - 1 < argument_bytes) {
      piece.notes.push_back(byte_offset(p) + "the file ends inside a command");
      p = data.size();
      break;
    }
    switch (command) {
      case move:
        canvas.move_to(be32(data, p + 1), be32(data, p + 5));
        break;
      case with_foreground:
        canvas.pen.foreground = rgb(data, p + 2);
        canvas.put(data[p + 1]);
        break;
      case with_background:
        canvas.pen.background = rgb(data, p + 2);
        canvas.put(data[p + 1]);
        break;
      case with_both:
        canvas.pen.foreground = rgb(data, p + 2);
        canvas.pen.background = rgb(data, p + 6);
        canvas.put(data[p + 1]);
        break;
      default:
        canvas.put(command);
        break;
    }
    p += 1 + argument_bytes;
  }
  finish(canvas, piece, p);
  return std::move(piece);
}

}  // namespace art
