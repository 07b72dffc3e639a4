// A RIPscrip file's picture: its screen drawn by the reader and put into mode 0x10 by the player's own
// routine, on a machine of its own, then shown as the raster shows that mode (640x480, 4:3).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/image.h"

namespace render_tool {

// `notes` gets what the drawing read past.
render::Image draw_rip_picture(std::span<const std::uint8_t> file, std::vector<std::string>& notes);

}  // namespace render_tool
