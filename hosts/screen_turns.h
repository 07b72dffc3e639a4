// The turns the VGA makes of what is shown by itself, with nothing changed in the machine: the text
// cursor is on for 8 retraces and off for 8, and blinking characters take 16 retraces each way
// (pc::Machine::blink_phase_on). Every display that draws the raster, and the render tool's
// recordings, take the phases and the next turn from here.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/machine.h"
#include "render/raster.h"

namespace hosts {

inline constexpr std::uint64_t cursor_blink_retraces = 8;
inline constexpr std::uint64_t character_blink_retraces = 16;

// The raster's blink and cursor phases at the machine's latest retrace.
render::RasterOptions phases_at(const pc::Machine& machine);

// The retrace at which the screen as shown next changes by itself (the cursor's or the blink's turn),
// if there is one to wait for: none in mode 0x13, none for a hidden cursor, none for a blinking blank.
std::optional<std::uint64_t> next_change(const pc::Machine& machine);

}  // namespace hosts
