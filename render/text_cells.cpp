#include "render/text_cells.h"

namespace render {

TextCells text_cells(const pc::Machine& machine) {
  TextCells cells;
  std::array<Rgb8, 16> colours;
  for (std::uint8_t i = 0; i < 16; ++i) colours[i] = widen(machine.text_colour(i));
  const auto& page = machine.video().text_page;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::uint8_t attr = page[i * 2 + 1];
    cells[i] = {page[i * 2], colours[attr & 0x0F], colours[(attr >> 4) & 0x07], (attr & 0x80) != 0};
  }
  return cells;
}

}  // namespace render
