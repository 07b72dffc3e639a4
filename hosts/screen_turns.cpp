#include "hosts/screen_turns.h"

#include <algorithm>

namespace hosts {

namespace {
bool cursor_shown(const pc::Video& video) {
  return video.text() && video.cursor.visible() && video.cursor.row < video.rows &&
         video.cursor.column < video.columns;
}
}  // namespace

render::RasterOptions phases_at(const pc::Machine& machine) {
  return {.blink_on = machine.blink_phase_on(), .cursor_on = machine.cursor_phase_on()};
}

std::optional<std::uint64_t> next_change(const pc::Machine& machine) {
  const pc::Video& video = machine.video();
  if (!video.text()) return std::nullopt;
  const std::uint64_t now = machine.retraces();
  if (cursor_shown(video)) return (now / pc::cursor_blink_retraces + 1) * pc::cursor_blink_retraces;
  const render::TextCells cells = render::text_cells(machine);
  if (std::any_of(cells.begin(), cells.end(), render::blink_shows)) return next_blink_turn(now);
  return std::nullopt;
}

}  // namespace hosts
