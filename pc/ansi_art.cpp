#include "pc/ansi_art.h"

#include "pc/console.h"

namespace pc {

AnsiArt read_ansi_art(std::span<const std::uint8_t> text, int columns) {
  Canvas canvas(columns);
  Console console(ConsoleMode::art_file);
  console.write(text, canvas);

  AnsiArt art;
  art.width = canvas.width();
  art.height = canvas.height();
  if (canvas.cut()) {
    art.notes.push_back("cut at row " + std::to_string(canvas.row_cap()) + ": a canvas of " +
                        std::to_string(columns) + " columns holds no more, and what was drawn below is lost");
  }
  if (console.in_sequence()) art.notes.push_back("the text ends inside an escape sequence, which is dropped");
  art.cells = canvas.take_cells();
  art.colours = canvas.take_colours();
  return art;
}

}  // namespace pc
