#include "tools/render/rip_picture.h"

#include "art/rip.h"
#include "common/platform.h"
#include "play/piece_screen.h"
#include "render/raster.h"

namespace render_tool {

render::Image draw_rip_picture(std::span<const std::uint8_t> file, std::vector<std::string>& notes) {
  art::RipScreen screen = art::draw_rip(file);
  notes = std::move(screen.notes);
  pc::Machine machine;
  common::run_program(machine, [&] { play::put_rip_screen(screen); });
  render::Image image;
  render::draw_screen(machine, {}, image);
  return image;
}

}  // namespace render_tool
