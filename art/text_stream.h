// The text formats read as they arrive: ANSI, PCBoard, Avatar, PETSCII and ATASCII. Bytes written in writes
// of any size draw what they add onto the one canvas (pc/canvas.h), and the cells are the same whatever the
// sizes, so that the player shows every text format arriving byte by byte and the reader of a whole file
// (art/readers.h) is the same code: a code cut between two writes is held until the bytes that decide
// it arrive. Each stream stops at the text's end-of-file byte 0x1A, and at the canvas's cap.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "art/piece.h"
#include "pc/art_terminal.h"
#include "pc/canvas.h"

namespace art {

class TextStream {
 public:
  virtual ~TextStream() = default;

  // The next bytes of the file's data: what comes before its SAUCE record.
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  // What is drawn so far, the cursor where the text has left it.
  virtual const pc::Canvas& canvas() const = 0;
  // What the text has set so far for the whole screen; nullptr for a format that sets nothing of it.
  virtual const pc::ArtTerminal* terminal() const { return nullptr; }
  // The height of a cell in pixels where the piece's font says it (SAUCE's font name): it places the
  // sixel pictures of an ANSI text on its cells (pc/console.h). 16 until said; nothing for other formats.
  virtual void set_cell_height(int /*height*/) {}
  // No more bytes: a code cut short is read as what it is without its end, and `piece` gets the cells,
  // its width and height, and the notes of the reading.
  virtual void finish(Piece& piece) = 0;

 protected:
  TextStream() = default;
};

// The 16 attribute colours as an ANSI text has set them so far (OSC 4 and 104): the standard ones where
// it has not.
Palette palette_of(const pc::ArtTerminal& terminal);

// Each format's stream, at `width` columns (1 to max_columns).
std::unique_ptr<TextStream> open_ansi_stream(int width);
std::unique_ptr<TextStream> open_ansi_stream_as(AnsiRules rules, int width);
std::unique_ptr<TextStream> open_pcboard_stream(int width);
std::unique_ptr<TextStream> open_avatar_stream(int width);
// The home computers' screens are 40 columns whatever the width.
std::unique_ptr<TextStream> open_petscii_stream(int width);
std::unique_ptr<TextStream> open_atascii_stream(int width);

// The stream of `format` at `width` columns, as its registry row names it (an ANSI text's by `rules`);
// nullptr for the formats of cells, which do not stream.
std::unique_ptr<TextStream> open_text_stream(Format format, int width, AnsiRules rules = AnsiRules::scene);

}  // namespace art
