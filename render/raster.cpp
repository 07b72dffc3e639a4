#include "render/raster.h"

#include <algorithm>

#include "render/glyph_masks.h"
#include "render/planar_raster.h"
#include "render/super_raster.h"

namespace render {

namespace {
void fill_rows(Image& out, int x, int y, int width, int first, int last, std::uint8_t colour) {
  for (int r = first; r <= last; ++r) {
    for (int c = 0; c < width; ++c) out.index_at(x + c, y + r) = colour;
  }
}

// The picture each pixel `across` wide and each line `down` times, as the 40-column mode's longer
// character clock and the doubled scan lines show it.
void widen_pixels(Image& image, int across, int down) {
  if (across == 1 && down == 1) return;
  Image wide;
  wide.resize(image.width * across, image.height * down);
  for (int y = 0; y < wide.height; ++y) {
    for (int x = 0; x < wide.width; ++x) wide.index_at(x, y) = image.index_at(x / across, y / down);
  }
  wide.palette = std::move(image.palette);
  image = std::move(wide);
}

// The cursor's scan lines in a cell of `height` lines. In cells taller than 8, shapes given for an
// 8-line cell (end line below 8, as programs set them for the colour adapters) are scaled, as the VGA
// BIOS does: 0x0607 becomes 13-14 in a 16-line cell.
bool cursor_lines(std::uint16_t shape, int height, int& first, int& last) {
  int start = (shape >> 8) & 0x1F;
  int end = shape & 0x1F;
  if (start > end) return false;
  if (end < 8 && height > 8) {
    start = start == 0 ? 0 : start * height / 8 + 1;
    end = end * height / 8;
  }
  first = std::min(start, height - 1);
  last = std::min(end, height - 1);
  return first <= last;
}
}  // namespace

std::uint16_t cell_row_bits(std::uint8_t glyph, int row) {
  return cell_row_bits(pc::fonts::cp437_8x16, glyph, row);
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
  if (pc::planar_mode(video.mode)) {
    draw_planar_native(machine, out);
    return;
  }
  if (pc::super_mode(video.mode)) {
    draw_super(machine, out);
    return;
  }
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
  if (pc::planar_mode(video.mode)) {
    draw_planar_shown(machine, out);
    return;
  }
  if (pc::super_mode(video.mode)) {
    draw_super(machine, out);
    return;
  }
  // The text mode's rows in the font the character generator shows; with the blink bit clear (iCE
  // colours), attribute bit 7 a bright background and nothing blinking.
  // The mode's 80 or 40 columns, in cells of 9 dots or (the sequencer's clocking mode asking) 8.
  const pc::Font font = machine.text_font();
  const int width = video.eight_dots ? 8 : cell_width;
  draw_text(
      std::span(video.text_page).first(video.text_bytes()), video.columns, text_colours(machine),
      TextLook{.font = &font, .cell_width = width, .ice_colours = !video.blink, .blink_on = options.blink_on},
      out);

  const pc::Cursor& cursor = video.cursor;
  int first = 0;
  int last = 0;
  if (options.cursor_on && cursor.visible() && cursor.row < video.rows && cursor.column < video.columns &&
      cursor_lines(cursor.shape, font.height, first, last)) {
    const std::uint8_t under = video.text_page[video.cell_at(cursor.row, cursor.column) + 1];
    fill_rows(out, cursor.column * width, cursor.row * font.height, width, first, last,
              static_cast<std::uint8_t>(under & 0x0F));
  }
  widen_pixels(out, video.columns < pc::text_columns ? 2 : 1, video.double_scan ? 2 : 1);
}

}  // namespace render
