#include "pc/canvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "pc/control.h"

namespace pc {

Canvas::Canvas(int columns, bool exact_colours) : columns_(columns), exact_colours_(exact_colours) {
  if (columns < 1 || columns > max_columns) {
    throw std::invalid_argument("a canvas of " + std::to_string(columns) + " columns: 1 to " +
                                std::to_string(max_columns) + " can be had");
  }
  row_cap_ = static_cast<int>(max_cells / static_cast<std::size_t>(columns));
}

bool Canvas::reach(int row) {
  if (row >= row_cap_) {
    cut_ = true;
    return false;
  }
  if (row >= height_) {
    // Grown by doubling, but never reserved past the cap, so that memory stays within what the cap allows.
    const std::size_t needed = at(row + 1, 0);
    if (needed > cells_.capacity()) {
      const std::size_t most = at(row_cap_, 0);
      const std::size_t room = std::min(std::max(needed, 2 * cells_.capacity()), most);
      cells_.reserve(room);
      if (exact_colours_ || !colours_.empty()) colours_.reserve(room);
    }
    cells_.resize(needed);
    if (exact_colours_ || !colours_.empty()) colours_.resize(needed);
    height_ = row + 1;
  }
  return true;
}

void Canvas::paint(std::size_t from, std::size_t count, const Pen& with) {
  if (colours_.empty()) {
    if (!exact_colours_ && !with.exact()) return;
    colours_.resize(cells_.size());
  }
  std::fill_n(colours_.begin() + static_cast<std::ptrdiff_t>(from), count,
              CellColours{with.foreground, with.background});
}

void Canvas::fill_cells(std::size_t from, std::size_t count, Cell cell, const Pen& with) {
  std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(from), count, cell);
  paint(from, count, with);
}

void Canvas::draw(Position where, std::span<const std::uint8_t> glyphs, const Pen& with) {
  if (!reach(where.row)) return;
  const std::size_t first = at(where.row, where.column);
  for (std::size_t k = 0; k < glyphs.size(); ++k) cells_[first + k] = {glyphs[k], with.attribute};
  paint(first, glyphs.size(), with);
}

void Canvas::erase_to_end_of_row(Position where, const Pen& with) {
  if (!reach(where.row)) return;
  fill_cells(at(where.row, where.column), static_cast<std::size_t>(columns_ - where.column),
             {' ', with.attribute}, with);
}

void Canvas::clear(const Pen& with) {
  fill_cells(0, cells_.size(), {' ', with.attribute}, with);
}

void Canvas::put(std::uint8_t glyph, std::uint8_t attribute) {
  if (cut_) return;
  draw(cursor_, {&glyph, 1}, Pen{attribute, pen.foreground, pen.background});
  if (cut_) return;
  if (++cursor_.column == columns_) {
    cursor_.column = 0;
    move_to(static_cast<std::size_t>(cursor_.row) + 1, 0);
  }
}

bool Canvas::control(std::uint8_t byte) {
  switch (byte) {
    case c0::cr:  // CR
      cursor_.column = 0;
      return true;
    case c0::lf:  // LF: the column stays
      move_to(static_cast<std::size_t>(cursor_.row) + 1, static_cast<std::size_t>(cursor_.column));
      return true;
    case c0::ht:  // HT
      do {
        put(' ');
      } while (!cut_ && cursor_.column % 8 != 0);
      return true;
    case c0::bs:  // BS
      if (cursor_.column > 0) --cursor_.column;
      return true;
    case c0::bel:  // BEL
      return true;
    default:
      return false;
  }
}

void Canvas::move_to(std::size_t row, std::size_t column) {
  cursor_.row = static_cast<int>(std::min(row, static_cast<std::size_t>(row_cap_)));
  cursor_.column = static_cast<int>(std::min(column, static_cast<std::size_t>(columns_) - 1));
}

void Canvas::move_by(long rows, long columns) {
  const auto step = [](long from, long by) { return static_cast<std::size_t>(std::max(0L, from + by)); };
  move_to(step(cursor_.row, rows), step(cursor_.column, columns));
}

void Canvas::start_over() {
  cells_.clear();
  colours_.clear();
  height_ = 0;
  cursor_ = {};
}

void Canvas::fill(std::size_t rows, std::size_t columns, Cell cell) {
  const auto left = static_cast<std::size_t>(cursor_.column);
  const std::size_t right = std::min(left + columns, static_cast<std::size_t>(columns_));
  const Pen with{cell.attribute, pen.foreground, pen.background};
  for (std::size_t r = 0; r < rows; ++r) {
    const auto row = static_cast<int>(
        std::min(static_cast<std::size_t>(cursor_.row) + r, static_cast<std::size_t>(row_cap_)));
    if (!reach(row)) return;
    fill_cells(at(row, static_cast<int>(left)), right - left, cell, with);
  }
}

void Canvas::delete_at_cursor() {
  if (!reach(cursor_.row)) return;
  const std::size_t row = at(cursor_.row, 0);
  const auto column = static_cast<std::size_t>(cursor_.column);
  const auto width = static_cast<std::size_t>(columns_);
  const auto cells_begin = cells_.begin() + static_cast<std::ptrdiff_t>(row);
  std::rotate(cells_begin + static_cast<std::ptrdiff_t>(column),
              cells_begin + static_cast<std::ptrdiff_t>(column) + 1,
              cells_begin + static_cast<std::ptrdiff_t>(width));
  if (!colours_.empty()) {
    const auto colours_begin = colours_.begin() + static_cast<std::ptrdiff_t>(row);
    std::rotate(colours_begin + static_cast<std::ptrdiff_t>(column),
                colours_begin + static_cast<std::ptrdiff_t>(column) + 1,
                colours_begin + static_cast<std::ptrdiff_t>(width));
  }
  fill_cells(row + width - 1, 1, {' ', pen.attribute}, pen);
}

void Canvas::move_cells(std::size_t from, std::size_t to, std::size_t count) {
  const auto move = [&](auto& v) {
    const auto first = v.begin() + static_cast<std::ptrdiff_t>(from);
    const auto last = first + static_cast<std::ptrdiff_t>(count);
    const auto dest = v.begin() + static_cast<std::ptrdiff_t>(to);
    if (to < from) {
      std::move(first, last, dest);
    } else {
      std::move_backward(first, last, dest + static_cast<std::ptrdiff_t>(count));
    }
  };
  move(cells_);
  if (!colours_.empty()) move(colours_);
}

void Canvas::erase(Position where, int count, const Pen& with) {
  const int from = std::clamp(where.column, 0, columns_);
  const int to = std::clamp(where.column + std::max(count, 0), 0, columns_);
  if (to <= from || !reach(where.row)) return;
  fill_cells(at(where.row, from), static_cast<std::size_t>(to - from), {' ', with.attribute}, with);
}

void Canvas::insert_cells(Position where, int count, const Pen& with) {
  if (where.column >= columns_ || count <= 0 || !reach(where.row)) return;
  const int n = std::min(count, columns_ - where.column);
  const auto kept = static_cast<std::size_t>(columns_ - where.column - n);
  move_cells(at(where.row, where.column), at(where.row, where.column + n), kept);
  fill_cells(at(where.row, where.column), static_cast<std::size_t>(n), {' ', with.attribute}, with);
}

void Canvas::delete_cells(Position where, int count, const Pen& with) {
  if (where.column >= columns_ || count <= 0 || !reach(where.row)) return;
  const int n = std::min(count, columns_ - where.column);
  const auto kept = static_cast<std::size_t>(columns_ - where.column - n);
  move_cells(at(where.row, where.column + n), at(where.row, where.column), kept);
  fill_cells(at(where.row, columns_ - n), static_cast<std::size_t>(n), {' ', with.attribute}, with);
}

void Canvas::insert_rows(int row, int count, int bottom, const Pen& with) {
  // Rows past the canvas's last are blank: the rows pushed down reach no further than `count` past it.
  if (count <= 0 || row < 0 || row >= height_) return;
  bottom = std::min({bottom, height_ - 1 + count, row_cap_ - 1});
  if (row > bottom || !reach(bottom)) return;
  const int n = std::min(count, bottom - row + 1);
  const auto width = static_cast<std::size_t>(columns_);
  move_cells(at(row, 0), at(row + n, 0), static_cast<std::size_t>(bottom - row + 1 - n) * width);
  fill_cells(at(row, 0), static_cast<std::size_t>(n) * width, {' ', with.attribute}, with);
}

void Canvas::delete_rows(int row, int count, int bottom, const Pen& with) {
  // Rows past the canvas's last are blank: nothing to move there, and none is made.
  bottom = std::min(bottom, height_ - 1);
  if (count <= 0 || row < 0 || row > bottom) return;
  const int n = std::min(count, bottom - row + 1);
  const auto width = static_cast<std::size_t>(columns_);
  move_cells(at(row + n, 0), at(row, 0), static_cast<std::size_t>(bottom - row + 1 - n) * width);
  fill_cells(at(bottom - n + 1, 0), static_cast<std::size_t>(n) * width, {' ', with.attribute}, with);
}

void Canvas::reserve_rows(std::size_t rows) {
  if (rows > 0) reach(static_cast<int>(std::min(rows - 1, static_cast<std::size_t>(row_cap_))));
}

}  // namespace pc
