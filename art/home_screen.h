// What the two home computers' byte streams share (PETSCII, art/petscii.cpp; ATASCII, art/atascii.cpp):
// a screen of 40 columns on the one canvas (pc/canvas.h), whose rows grow as the text goes down, so that
// the lines a real screen scrolls off the top are kept above it. The screen is the last `screen_rows`
// rows the cursor has reached: home, and the moves that stop or wrap at the top and bottom, are its.
// Every code of both is one byte (ATASCII's escape holds the next one), so a stream written in pieces of
// any size draws what the whole file draws.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "art/canvas.h"
#include "art/piece.h"
#include "art/text_stream.h"
#include "pc/canvas.h"

namespace art {

inline constexpr int home_screen_columns = 40;

class HomeScreen : public TextStream {
 public:
  explicit HomeScreen(int screen_rows) : screen_rows_(screen_rows) {}

  void write(std::span<const std::uint8_t> bytes) final {
    for (const std::uint8_t b : bytes) {
      if (canvas_.cut()) return;
      take(b);
      furthest_ = std::max(furthest_, canvas_.cursor().row);
      ++at_;
    }
  }

  const pc::Canvas& canvas() const final { return canvas_; }

  // The cells, at least a screen's rows of them, as the machine's screen shows the blank rows under the
  // text, and the screen's font and colours.
  void finish(Piece& piece) override {
    if (!canvas_.cut()) canvas_.reserve_rows(static_cast<std::size_t>(screen_rows_));
    art::finish(canvas_, piece, at_);
    dress(piece);
  }

 protected:
  // One byte of the stream.
  virtual void take(std::uint8_t byte) = 0;
  // The piece's font, palette and cell height.
  virtual void dress(Piece& piece) const = 0;

  int row() const { return canvas_.cursor().row; }
  int column() const { return canvas_.cursor().column; }
  int top() const { return std::max(0, furthest_ - (screen_rows_ - 1)); }
  int bottom() const { return top() + screen_rows_ - 1; }
  void go(int row, int column) {
    canvas_.move_to(static_cast<std::size_t>(std::max(row, 0)),
                    static_cast<std::size_t>(std::max(column, 0)));
  }
  void home() { go(top(), 0); }
  void clear() {
    canvas_.start_over();
    furthest_ = 0;
  }

  pc::Cell cell_at(int row, int column) const {
    if (row >= canvas_.height()) return {};
    return canvas_
        .cells()[static_cast<std::size_t>(row) * home_screen_columns + static_cast<std::size_t>(column)];
  }
  void set_cell(int row, int column, pc::Cell cell) {
    const pc::Position was = canvas_.cursor();
    canvas_.set_cursor({row, column});
    canvas_.put(cell.glyph, cell.attribute);
    canvas_.set_cursor(was);
  }
  // A blank comes in at the cursor, the rest of its row moving right (the last cell goes).
  void insert_cell(std::uint8_t blank_attribute) {
    if (row() >= canvas_.height()) return;
    for (int c = home_screen_columns - 1; c > column(); --c) set_cell(row(), c, cell_at(row(), c - 1));
    set_cell(row(), column(), {' ', blank_attribute});
  }
  // A blank row comes in at the cursor's (`in` true) or the cursor's row goes (false), the rows to the
  // screen's bottom moving down or up.
  void shift_rows(bool in, std::uint8_t blank_attribute) {
    const int from = row();
    const int last = bottom();
    for (int r = in ? last : from; in ? r > from : r < last; r += in ? -1 : 1) {
      for (int c = 0; c < home_screen_columns; ++c) set_cell(r, c, cell_at(in ? r - 1 : r + 1, c));
    }
    for (int c = 0; c < home_screen_columns; ++c) set_cell(in ? from : last, c, {' ', blank_attribute});
  }

  pc::Canvas canvas_{home_screen_columns};
  std::size_t at_ = 0;  // the offset in the data of the byte being taken

 private:
  int screen_rows_;
  int furthest_ = 0;  // the lowest row the cursor has stood on: the screen's bottom, or above it
};

// A font of the PC's kind as the piece's own, its rows copied.
inline Font own_font(const pc::Font& font) {
  return {font.height, font.count, {font.rows, font.rows + font.bytes()}};
}

}  // namespace art
