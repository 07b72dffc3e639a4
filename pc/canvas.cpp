#include "pc/canvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pc {

Canvas::Canvas(int columns) : columns_(columns) {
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
    const std::size_t old_cells = cells_.size() / 2;
    const std::size_t new_cells = static_cast<std::size_t>(row + 1) * static_cast<std::size_t>(columns_);
    cells_.resize(new_cells * 2);
    put_blanks(&cells_[old_cells * 2], new_cells - old_cells, default_attribute);
    if (!colours_.empty()) colours_.resize(new_cells);
    height_ = row + 1;
  }
  return true;
}

void Canvas::paint(std::size_t at, std::size_t count, const Pen& pen) {
  if (colours_.empty()) {
    if (!pen.exact()) return;
    colours_.resize(cells_.size() / 2);
  }
  std::fill_n(colours_.begin() + static_cast<std::ptrdiff_t>(at), count,
              ExactColours{pen.foreground, pen.background});
}

void Canvas::fill(std::size_t at, std::size_t count, const Pen& pen) {
  put_blanks(cells_.data() + 2 * at, count, pen.attribute);
  paint(at, count, pen);
}

void Canvas::draw(Position at, std::span<const std::uint8_t> glyphs, const Pen& pen) {
  if (!reach(at.row)) return;
  const std::size_t first = static_cast<std::size_t>(at.row) * static_cast<std::size_t>(columns_) +
                            static_cast<std::size_t>(at.column);
  put_cells(&cells_[2 * first], glyphs, pen.attribute);
  paint(first, glyphs.size(), pen);
}

void Canvas::erase_to_end_of_row(Position at, const Pen& pen) {
  if (!reach(at.row)) return;
  fill(static_cast<std::size_t>(at.row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(at.column),
       static_cast<std::size_t>(columns_ - at.column), pen);
}

void Canvas::clear(const Pen& pen) {
  fill(0, cells_.size() / 2, pen);
}

}  // namespace pc
