#include "hosts/window/frame.h"

#include <algorithm>
#include <array>

namespace hosts::window {

namespace {

bool cursor_phase_on(const pc::Machine& machine) {
  return machine.retraces() / cursor_blink_retraces % 2 == 0;
}

bool cursor_shown(const pc::Video& video) {
  return video.mode == pc::mode_text && video.cursor.visible() && video.cursor.row < pc::text_rows &&
         video.cursor.column < pc::text_columns;
}

int whole_steps_to_reach(int from, int to) {
  return std::clamp((to + from - 1) / std::max(from, 1), 1, largest_prescale);
}

}  // namespace

void draw_frame(const pc::Machine& machine, render::Image& scratch, Frame& out) {
  const pc::Video& video = machine.video();
  if (video.mode == pc::mode_graphics) {
    // The frame buffer as it is, one pixel each: the window's scaling gives it its 4:3.
    std::array<std::uint32_t, pc::Dac::entries> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
      colours[i] = pixel_of(render::widen(machine.dac().entry(i)));
    out.width = pc::graphics_width;
    out.height = pc::graphics_height;
    out.pixels.resize(pc::frame_buffer_bytes);
    std::transform(video.frame_buffer.begin(), video.frame_buffer.end(), out.pixels.begin(),
                   [&](std::uint8_t index) { return colours[index]; });
    return;
  }
  render::draw_screen(machine, {.blink_on = machine.blink_phase_on(), .cursor_on = cursor_phase_on(machine)},
                      scratch);
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < scratch.palette.size() && i < colours.size(); ++i)
    colours[i] = pixel_of(scratch.palette[i]);
  out.width = scratch.width;
  out.height = scratch.height;
  out.pixels.resize(scratch.pixels.size());
  std::transform(scratch.pixels.begin(), scratch.pixels.end(), out.pixels.begin(),
                 [&](std::uint8_t index) { return colours[index]; });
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

Placement place(int raster_width, int raster_height, int window_width, int window_height) {
  Placement p;
  Rect& r = p.shown;
  if (window_width * 3 >= window_height * 4) {
    r.height = window_height;
    r.width = std::min(window_width, (window_height * 4 + 1) / 3);
  } else {
    r.width = window_width;
    r.height = std::min(window_height, (window_width * 3 + 2) / 4);
  }
  r.x = (window_width - r.width) / 2;
  r.y = (window_height - r.height) / 2;
  p.prescale_x = whole_steps_to_reach(raster_width, r.width);
  p.prescale_y = whole_steps_to_reach(raster_height, r.height);
  return p;
}

}  // namespace hosts::window
