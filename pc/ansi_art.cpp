#include "pc/ansi_art.h"

namespace pc {

AnsiArt AnsiArtReader::finish() {
  console_.end_text(canvas_);
  AnsiArt art;
  art.width = canvas_.width();
  art.height = canvas_.height();
  if (canvas_.cut()) {
    art.notes.push_back("cut at row " + std::to_string(canvas_.row_cap()) + ": a canvas of " +
                        std::to_string(canvas_.width()) +
                        " columns holds no more, and what was drawn below is lost");
  }
  if (console_.in_sequence())
    art.notes.push_back("the text ends inside an escape sequence, which is dropped");
  art.terminal = console_.terminal();
  art.notes.insert(art.notes.end(), art.terminal.notes.begin(), art.terminal.notes.end());
  art.cells = canvas_.take_cells();
  art.colours = canvas_.take_colours();
  return art;
}

AnsiArt read_ansi_art(std::span<const std::uint8_t> text, int columns, ConsoleMode mode) {
  AnsiArtReader reader(columns, mode);
  reader.write(text);
  return reader.finish();
}

}  // namespace pc
