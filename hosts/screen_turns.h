// The turns the VGA makes of what is shown by itself, with nothing changed in the machine: the text
// cursor's blink and the characters' (their periods are the PC's, pc/video.h). Every display, and the
// render tool's recordings, take the phases and the next turn from here.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/machine.h"
#include "render/raster.h"

namespace hosts {

// The raster's blink and cursor phases at the machine's latest retrace.
render::RasterOptions phases_at(const pc::Machine& machine);

// The first retrace after `retrace` at which the characters' blink turns.
constexpr std::uint64_t next_blink_turn(std::uint64_t retrace) {
  return (retrace / pc::character_blink_retraces + 1) * pc::character_blink_retraces;
}

// The retrace at which the screen as shown next changes by itself (the cursor's or the blink's turn),
// if there is one to wait for: none in mode 0x13, none for a hidden cursor, none for a blinking blank.
std::optional<std::uint64_t> next_change(const pc::Machine& machine);

}  // namespace hosts
