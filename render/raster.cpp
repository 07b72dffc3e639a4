#include "render/raster.h"

#include <algorithm>

#include "render/font.h"

namespace render {

namespace {
// The line-drawing range whose glyphs reach the cell's right edge: the VGA carries their eighth column
// into the ninth.
constexpr bool extends_ninth_column(std::uint8_t glyph) {
  return glyph >= 0xC0 && glyph <= 0xDF;
}

void fill_rows(Image& out, int x, int y, int first, int last, Rgb8 colour) {
  for (int r = first; r <= last; ++r) {
    for (int c = 0; c < cell_width; ++c) out.at(x + c, y + r) = colour;
  }
}

// The cursor's scan lines in a 16-line cell. Shapes given for an 8-line cell (end line below 8, as
// programs set them for the colour adapters) are scaled, as the VGA BIOS does: 0x0607 becomes 13-14.
bool cursor_lines(std::uint16_t shape, int& first, int& last) {
  int start = (shape >> 8) & 0x1F;
  int end = shape & 0x1F;
  if (start > end) return false;
  if (end < 8) {
    start = start == 0 ? 0 : start * 2 + 1;
    end = end * 2;
  }
  first = std::min(start, cell_height - 1);
  last = std::min(end, cell_height - 1);
  return first <= last;
}
}  // namespace

std::uint16_t cell_row_bits(std::uint8_t glyph, int row) {
  const std::uint8_t bits = vga_font[glyph][static_cast<std::size_t>(row)];
  const std::uint16_t ninth = extends_ninth_column(glyph) ? (bits & 1) : 0;
  return static_cast<std::uint16_t>((bits << 1) | ninth);
}

void draw_text(std::span<const TextCell> cells, int columns, bool blink_on, Image& out) {
  const int rows = static_cast<int>(cells.size()) / columns;
  out.resize(columns * cell_width, rows * cell_height);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const TextCell cell = shown(cells[static_cast<std::size_t>(row * columns + column)], blink_on);
      const int x = column * cell_width;
      const int y = row * cell_height;
      for (int r = 0; r < cell_height; ++r) {
        const std::uint16_t bits = cell_row_bits(cell.glyph, r);
        Rgb8* line = &out.at(x, y + r);
        for (int c = 0; c < cell_width; ++c) {
          line[c] = (bits >> (cell_width - 1 - c)) & 1 ? cell.foreground : cell.background;
        }
      }
    }
  }
}

void draw_graphics(const pc::Machine& machine, Image& out) {
  std::array<Rgb8, 256> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = widen(machine.dac().entry(i));
  out.resize(graphics_shown_width, graphics_shown_height);
  const auto& frame = machine.video().frame_buffer;
  for (int y = 0; y < graphics_shown_height; ++y) {
    const int source_y = y * pc::graphics_height / graphics_shown_height;
    for (int x = 0; x < graphics_shown_width; ++x) {
      const int source_x = x * pc::graphics_width / graphics_shown_width;
      out.at(x, y) = colours[frame[static_cast<std::size_t>(source_y * pc::graphics_width + source_x)]];
    }
  }
}

void draw_screen(const pc::Machine& machine, const RasterOptions& options, Image& out) {
  const pc::Video& video = machine.video();
  if (video.mode == pc::mode_graphics) {
    draw_graphics(machine, out);
    return;
  }
  const TextCells cells = text_cells(machine);
  draw_text(cells, pc::text_columns, options.blink_on, out);

  const pc::Cursor& cursor = video.cursor;
  int first = 0;
  int last = 0;
  if (options.cursor_on && cursor.visible() && cursor.row < pc::text_rows &&
      cursor.column < pc::text_columns && cursor_lines(cursor.shape, first, last)) {
    const TextCell& under = cells[static_cast<std::size_t>(cursor.row * pc::text_columns + cursor.column)];
    fill_rows(out, cursor.column * cell_width, cursor.row * cell_height, first, last, under.foreground);
  }
}

}  // namespace render
