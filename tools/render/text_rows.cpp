#include "tools/render/text_rows.h"

#include <algorithm>

#include "pc/machine.h"
#include "render/colour.h"
#include "render/text_raster.h"

namespace render_tool {

namespace {
constexpr std::size_t row_bytes = pc::text_columns * 2;
}  // namespace

render::Image draw_rows(std::span<const std::uint8_t> rows, bool blink_on) {
  pc::Machine machine;
  machine.bios_set_mode(pc::mode_text);
  render::Image image;
  render::draw_text(rows, pc::text_columns, render::text_colours(machine), blink_on, image);
  return image;
}

render::Image render_ans(std::span<const std::uint8_t> text, bool blink_on) {
  return draw_rows(ans_rows(text), blink_on);
}

render::Image render_bin(std::span<const std::uint8_t> cells, bool whole, bool blink_on) {
  return draw_rows(bin_rows(cells, whole), blink_on);
}

std::vector<std::uint8_t> ans_rows(std::span<const std::uint8_t> text) {
  pc::Machine machine;
  machine.bios_set_mode(pc::mode_text);
  pc::Video& video = machine.video();
  pc::Console console;
  console.write(text, video);
  return {video.text_page.begin(),
          video.text_page.begin() + static_cast<std::ptrdiff_t>(pc::text_page_bytes)};
}

std::vector<std::uint8_t> bin_rows(std::span<const std::uint8_t> cells, bool whole) {
  // Past the file's end (a ragged last row, or a short file on the text page) are the blanks of a fresh
  // text page.
  const std::size_t rows = whole ? std::max<std::size_t>(1, (cells.size() + row_bytes - 1) / row_bytes)
                                 : static_cast<std::size_t>(pc::text_rows);
  std::vector<std::uint8_t> bytes(rows * row_bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = i < cells.size() ? cells[i] : (i % 2 == 0 ? ' ' : pc::default_attribute);
  }
  return bytes;
}

}  // namespace render_tool
