#include "render/raster.h"

#include <algorithm>
#include <cstring>

#include "pc/fonts.h"

namespace render {

namespace {
// The line-drawing range whose glyphs reach the cell's right edge: the VGA carries their eighth column
// into the ninth.
constexpr bool extends_ninth_column(std::uint8_t glyph) {
  return glyph >= 0xC0 && glyph <= 0xDF;
}

void fill_rows(Image& out, int x, int y, int first, int last, std::uint8_t colour) {
  for (int r = first; r <= last; ++r) {
    for (int c = 0; c < cell_width; ++c) out.index_at(x + c, y + r) = colour;
  }
}

// Every glyph's rows as masks, a byte 0xFF where the foreground shows: the first eight pixels as one
// 64-bit word (the leftmost in the lowest byte, as it lies in memory), the ninth as a byte. A cell row
// is then drawn by selecting between its two colours eight pixels at a time, without looking at bits.
struct GlyphMasks {
  std::array<std::uint64_t, 256 * cell_height> first_eight{};
  std::array<std::uint8_t, 256 * cell_height> ninth{};

  GlyphMasks() {
    for (int g = 0; g < 256; ++g) {
      for (int r = 0; r < cell_height; ++r) {
        const std::uint16_t bits = cell_row_bits(static_cast<std::uint8_t>(g), r);
        const auto at = static_cast<std::size_t>(g * cell_height + r);
        std::uint8_t bytes[8];
        for (int c = 0; c < 8; ++c) bytes[c] = (bits >> (cell_width - 1 - c)) & 1 ? 0xFF : 0x00;
        std::memcpy(&first_eight[at], bytes, sizeof bytes);
        ninth[at] = bits & 1 ? 0xFF : 0x00;
      }
    }
  }
};

const GlyphMasks& glyph_masks() {
  static const GlyphMasks masks;
  return masks;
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
  const std::uint8_t bits = pc::fonts::cp437_8x16.glyph(glyph)[static_cast<std::size_t>(row)];
  const std::uint16_t ninth = extends_ninth_column(glyph) ? (bits & 1) : 0;
  return static_cast<std::uint16_t>((bits << 1) | ninth);
}

void draw_text(std::span<const std::uint8_t> cells, int columns, const TextColours& colours, bool blink_on,
               Image& out) {
  const GlyphMasks& masks = glyph_masks();
  const int rows = static_cast<int>(cells.size() / 2) / columns;
  out.resize(columns * cell_width, rows * cell_height);
  out.palette.assign(colours.begin(), colours.end());
  const auto stride = static_cast<std::size_t>(out.width);
  for (int row = 0; row < rows; ++row) {
    std::uint8_t* top = &out.index_at(0, row * cell_height);
    for (int column = 0; column < columns; ++column) {
      const std::size_t at = static_cast<std::size_t>(row * columns + column) * 2;
      const std::uint8_t glyph = cells[at];
      const std::uint8_t attribute = cells[at + 1];
      const auto background = static_cast<std::uint8_t>((attribute >> 4) & 0x07);
      const bool hidden = (attribute & 0x80) != 0 && !blink_on;  // a blinking cell in its off phase
      const auto foreground = hidden ? background : static_cast<std::uint8_t>(attribute & 0x0F);
      std::uint8_t* cell = top + column * cell_width;
      const std::uint64_t foreground8 = foreground * 0x0101010101010101ULL;
      const std::uint64_t background8 = background * 0x0101010101010101ULL;
      const auto first = static_cast<std::size_t>(glyph) * cell_height;
      for (int r = 0; r < cell_height; ++r) {
        const std::uint64_t mask = masks.first_eight[first + static_cast<std::size_t>(r)];
        const std::uint64_t eight = (mask & foreground8) | (~mask & background8);
        std::uint8_t* line = cell + static_cast<std::size_t>(r) * stride;
        std::memcpy(line, &eight, sizeof eight);
        const std::uint8_t ninth = masks.ninth[first + static_cast<std::size_t>(r)];
        line[8] = static_cast<std::uint8_t>((ninth & foreground) | (~ninth & background));
      }
    }
  }
}

void draw_graphics(const pc::Machine& machine, Image& out) {
  out.resize(graphics_shown_width, graphics_shown_height);
  const DacColours colours = dac_colours(machine.dac());
  out.palette.assign(colours.begin(), colours.end());
  const auto& frame = machine.video().frame_buffer;
  for (int y = 0; y < graphics_shown_height; ++y) {
    const int source_y = y * pc::graphics_height / graphics_shown_height;
    const std::uint8_t* source = &frame[static_cast<std::size_t>(source_y * pc::graphics_width)];
    std::uint8_t* line = &out.index_at(0, y);
    for (int x = 0; x < graphics_shown_width; ++x)
      line[x] = source[x * pc::graphics_width / graphics_shown_width];
  }
}

void draw_native(const pc::Machine& machine, const RasterOptions& options, Image& out) {
  const pc::Video& video = machine.video();
  if (video.mode != pc::mode_graphics) {
    draw_screen(machine, options, out);
    return;
  }
  out.width = pc::graphics_width;
  out.height = pc::graphics_height;
  out.pixels.assign(video.frame_buffer.begin(), video.frame_buffer.end());
  const DacColours colours = dac_colours(machine.dac());
  out.palette.assign(colours.begin(), colours.end());
}

void draw_screen(const pc::Machine& machine, const RasterOptions& options, Image& out) {
  const pc::Video& video = machine.video();
  if (video.mode == pc::mode_graphics) {
    draw_graphics(machine, out);
    return;
  }
  draw_text(video.text_page, pc::text_columns, text_colours(machine), options.blink_on, out);

  const pc::Cursor& cursor = video.cursor;
  int first = 0;
  int last = 0;
  if (options.cursor_on && cursor.visible() && cursor.row < pc::text_rows &&
      cursor.column < pc::text_columns && cursor_lines(cursor.shape, first, last)) {
    const std::uint8_t under = video.text_page[pc::cell_offset(cursor.row, cursor.column) + 1];
    fill_rows(out, cursor.column * cell_width, cursor.row * cell_height, first, last,
              static_cast<std::uint8_t>(under & 0x0F));
  }
}

}  // namespace render
