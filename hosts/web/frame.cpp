#include "hosts/web/frame.h"

#include <algorithm>
#include <array>

namespace hosts::web {

namespace {

bool cursor_phase_on(const pc::Machine& machine) {
  return machine.retraces() / cursor_blink_retraces % 2 == 0;
}

bool cursor_shown(const pc::Video& video) {
  return video.mode == pc::mode_text && video.cursor.visible() && video.cursor.row < pc::text_rows &&
         video.cursor.column < pc::text_columns;
}

// Each pixel's colour from its palette index, and the brightest component among the colours used.
void expand(std::span<const std::uint8_t> indices, std::span<const render::Rgb8> palette, Frame& out) {
  std::array<bool, 256> used{};
  out.rgba.resize(indices.size() * 4);
  std::uint8_t* p = out.rgba.data();
  for (const std::uint8_t index : indices) {
    const render::Rgb8 c = palette[index];
    used[index] = true;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 0xFF;
    p += 4;
  }
  out.peak = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (!used[i]) continue;
    const render::Rgb8 c = palette[i];
    out.peak = std::max({out.peak, c.r, c.g, c.b});
  }
}

}  // namespace

void draw_frame(const pc::Machine& machine, render::Image& scratch, Frame& out) {
  draw_frame(machine, {.blink_on = machine.blink_phase_on(), .cursor_on = cursor_phase_on(machine)}, scratch,
             out);
}

void draw_frame(const pc::Machine& machine, const FrameOptions& options, render::Image& scratch, Frame& out) {
  const pc::Video& video = machine.video();
  if (video.mode == pc::mode_graphics) {
    // The frame buffer as it is, one pixel each: the page's scaling gives it its 4:3.
    std::array<render::Rgb8, pc::Dac::entries> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = render::widen(machine.dac().entry(i));
    out.width = pc::graphics_width;
    out.height = pc::graphics_height;
    expand(video.frame_buffer, colours, out);
    return;
  }
  render::draw_screen(machine, {.blink_on = options.blink_on, .cursor_on = options.cursor_on}, scratch);
  out.width = scratch.width;
  out.height = scratch.height;
  expand(scratch.pixels, scratch.palette, out);
}

std::optional<std::uint64_t> next_change(const pc::Machine& machine) {
  const pc::Video& video = machine.video();
  if (video.mode != pc::mode_text) return std::nullopt;
  const std::uint64_t now = machine.retraces();
  if (cursor_shown(video)) return (now / cursor_blink_retraces + 1) * cursor_blink_retraces;
  const render::TextCells cells = render::text_cells(machine);
  const bool blinking = std::any_of(cells.begin(), cells.end(), [](const render::TextCell& cell) {
    const bool blank = cell.glyph == 0x00 || cell.glyph == 0x20 || cell.glyph == 0xFF;
    return cell.blink && !blank && cell.foreground != cell.background;
  });
  if (blinking) return (now / character_blink_retraces + 1) * character_blink_retraces;
  return std::nullopt;
}

}  // namespace hosts::web
