#include "render/text_cells.h"

namespace render {

std::vector<TextCell> cells_from_bytes(std::span<const std::uint8_t> bytes, const TextColours& colours) {
  std::vector<TextCell> cells(bytes.size() / 2);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = cell_of(bytes[i * 2], bytes[i * 2 + 1], colours);
  return cells;
}

TextCells text_cells(const pc::Machine& machine) {
  TextCells cells(static_cast<std::size_t>(machine.video().rows) * machine.video().columns);
  const auto colours = text_colours(machine);
  const auto& page = machine.video().text_page;
  const bool blink = machine.video().blink;
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = cell_of(page[i * 2], page[i * 2 + 1], colours, blink);
  return cells;
}

}  // namespace render
