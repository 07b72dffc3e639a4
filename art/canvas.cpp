#include "art/canvas.h"

#include <algorithm>

#include "pc/control.h"

namespace art {

Canvas::Canvas(int width, bool true_colour)
    : width_(width), true_colour_(true_colour), most_rows_(max_cells / static_cast<std::size_t>(width)) {}

bool Canvas::reach_row(std::size_t row) {
  if (row < rows_) return true;
  if (row >= most_rows_) {
    full_ = true;
    return false;
  }
  // Grown by doubling, but never reserved past the cap, so that memory stays within what the cap allows.
  const std::size_t needed = (row + 1) * static_cast<std::size_t>(width_);
  if (needed > cells_.capacity()) {
    const std::size_t most = most_rows_ * static_cast<std::size_t>(width_);
    const std::size_t room = std::min(std::max(needed, 2 * cells_.capacity()), most);
    cells_.reserve(room);
    if (true_colour_) cell_colours_.reserve(room);
  }
  cells_.resize(needed);
  if (true_colour_) cell_colours_.resize(needed);
  rows_ = row + 1;
  return true;
}

void Canvas::put(std::uint8_t glyph, std::uint8_t cell_attribute) {
  if (full_) return;
  if (column_ >= static_cast<std::size_t>(width_)) {
    column_ = 0;
    ++row_;
  }
  if (!reach_row(row_)) return;
  cells_[at(row_, column_)] = {glyph, cell_attribute};
  if (true_colour_) cell_colours_[at(row_, column_)] = colours;
  ++column_;
}

bool Canvas::control(std::uint8_t byte) {
  switch (byte) {
    case pc::c0::cr:  // CR
      column_ = 0;
      return true;
    case pc::c0::lf:  // LF: the column stays
      if (column_ >= static_cast<std::size_t>(width_)) column_ = static_cast<std::size_t>(width_) - 1;
      move_to(row_ + 1, column_);
      return true;
    case pc::c0::ht:  // HT
      do {
        put(' ');
      } while (!full_ && column_ % 8 != 0 && column_ < static_cast<std::size_t>(width_));
      return true;
    case pc::c0::bs:  // BS
      if (column_ > 0) --column_;
      return true;
    case pc::c0::bel:  // BEL
      return true;
    default:
      return false;
  }
}

void Canvas::move_to(std::size_t row, std::size_t column) {
  row_ = std::min(row, most_rows_);
  column_ = std::min(column, static_cast<std::size_t>(width_) - 1);
}

void Canvas::move_by(long rows, long columns) {
  const auto step = [](std::size_t from, long by) {
    if (by < 0) return from - std::min(from, static_cast<std::size_t>(-by));
    return from + static_cast<std::size_t>(by);
  };
  move_to(step(row_, rows), step(std::min(column_, static_cast<std::size_t>(width_) - 1), columns));
}

void Canvas::clear() {
  cells_.clear();
  cell_colours_.clear();
  rows_ = 0;
  row_ = 0;
  column_ = 0;
}

void Canvas::fill(std::size_t rows, std::size_t columns, Cell cell) {
  const std::size_t left = std::min(column_, static_cast<std::size_t>(width_) - 1);
  const std::size_t right = std::min(left + columns, static_cast<std::size_t>(width_));
  for (std::size_t r = row_; r < row_ + rows; ++r) {
    if (!reach_row(r)) return;
    std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(at(r, left)),
              cells_.begin() + static_cast<std::ptrdiff_t>(at(r, right)), cell);
    if (true_colour_) {
      std::fill(cell_colours_.begin() + static_cast<std::ptrdiff_t>(at(r, left)),
                cell_colours_.begin() + static_cast<std::ptrdiff_t>(at(r, right)), colours);
    }
  }
}

void Canvas::delete_at_cursor() {
  if (column_ >= static_cast<std::size_t>(width_) || !reach_row(row_)) return;
  const auto row_begin = cells_.begin() + static_cast<std::ptrdiff_t>(at(row_, 0));
  std::rotate(row_begin + static_cast<std::ptrdiff_t>(column_),
              row_begin + static_cast<std::ptrdiff_t>(column_) + 1, row_begin + width_);
  *(row_begin + width_ - 1) = {' ', attribute};
  if (true_colour_) {
    const auto colours_begin = cell_colours_.begin() + static_cast<std::ptrdiff_t>(at(row_, 0));
    std::rotate(colours_begin + static_cast<std::ptrdiff_t>(column_),
                colours_begin + static_cast<std::ptrdiff_t>(column_) + 1, colours_begin + width_);
    *(colours_begin + width_ - 1) = colours;
  }
}

void Canvas::reserve_rows(std::size_t rows) {
  if (rows > 0) reach_row(rows - 1);
}

void Canvas::finish(Piece& piece, std::size_t stopped_at) {
  if (full_) {
    piece.notes.push_back(byte_offset(stopped_at) + "the piece reaches past " + std::to_string(most_rows_) +
                          " rows of " + std::to_string(width_) +
                          " columns, the most drawn: the rest is left out");
  }
  piece.width = width_;
  piece.height = static_cast<int>(rows_);
  piece.cells = std::move(cells_);
  piece.colours = std::move(cell_colours_);
}

void draw_cell_pairs(Canvas& canvas, std::span<const std::uint8_t> data, std::size_t from, Piece& piece) {
  std::size_t at = from;
  for (; data.size() - at >= 2 && !canvas.full(); at += 2) canvas.put(data[at], data[at + 1]);
  if (!canvas.full()) {
    if (at < data.size()) {
      piece.notes.push_back(byte_offset(at) + "a last byte without its attribute, left out");
    }
    const std::size_t cells = (at - from) / 2;
    const std::size_t last_row = cells % static_cast<std::size_t>(canvas.width());
    if (last_row != 0) {
      piece.notes.push_back("the last row has " + std::to_string(last_row) + " of its " +
                            std::to_string(canvas.width()) + " cells: padded with blanks");
    }
  }
  canvas.finish(piece, at);
}

}  // namespace art
