// An ANSI art file read as its editor wrote it, for readers of art files: the text through the console
// driver in art-file mode onto a canvas of the file's width (pc/canvas.h), no row lost to scrolling and
// the exact colours kept. The programs never read art this way: they print through DOS onto the text page.
//
// The text is the file's drawing alone: a reader cuts it at the end-of-file byte 0x1A and leaves any
// SAUCE record out first (0x1A is otherwise drawn, as DOS drew it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/canvas.h"
#include "pc/console.h"

namespace pc {

struct AnsiArt {
  int width = 0;
  // Up to the last row the art drew in, erased or cleared: rows only the cursor reached (a line feed
  // after the last glyph) are not part of it. 0 for a text that drew nothing.
  int height = 0;
  // width * height cells, row by row.
  std::vector<Cell> cells;
  // Each cell's exact colours, width * height of them, or none when no cell has one.
  std::vector<CellColours> colours;
  // What the reading could not keep, one sentence each: empty for a text read whole.
  std::vector<std::string> notes;
  // What the text set beyond its cells: palette, fonts, line speed, modes, music (pc/art_terminal.h).
  ArtTerminal terminal;

  std::uint8_t glyph(int row, int column) const { return cells[index(row, column)].glyph; }
  std::uint8_t attribute(int row, int column) const { return cells[index(row, column)].attribute; }
  // from_attribute on both sides when the cell has no exact colour.
  CellColours exact_colours(int row, int column) const {
    return colours.empty() ? CellColours{} : colours[index(row, column)];
  }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
  }
};

// An ANSI text read as it arrives, in writes of any size: the canvas is the same whatever the sizes,
// so that a viewer can show a piece arriving over a line and the reader of a whole file is this.
class AnsiArtReader {
 public:
  // `columns` from 1 to Canvas::max_columns, else std::invalid_argument. `mode`: art_file, or
  // art_file_dos to draw the text as the DOS driver did.
  explicit AnsiArtReader(int columns, ConsoleMode mode = ConsoleMode::art_file)
      : canvas_(columns), console_(mode) {}

  void write(std::span<const std::uint8_t> text) { console_.write(text, canvas_); }
  // The height of the piece's cells in pixels, which places its sixel pictures (pc/console.h).
  void set_cell_height(int height) { console_.set_cell_height(height); }
  const Canvas& canvas() const { return canvas_; }
  const ArtTerminal& terminal() const { return console_.terminal(); }
  // The art read so far, with its notes; the canvas's cells are taken.
  AnsiArt finish();

 private:
  Canvas canvas_;
  Console console_{ConsoleMode::art_file};
};

// `columns` from 1 to Canvas::max_columns, else std::invalid_argument.
AnsiArt read_ansi_art(std::span<const std::uint8_t> text, int columns,
                      ConsoleMode mode = ConsoleMode::art_file);

}  // namespace pc
