// A RIPscrip screen: drawn by the reader (art/rip.h), then put into the EGA's 16-colour mode as a DOS
// program puts a picture there, a plane at a time through the sequencer's map mask, and its palette
// through the palette registers; until a key.
#include "art/rip.h"
#include "common/keys.h"
#include "common/platform.h"
#include "common/video.h"
#include "play/piece_screen.h"

namespace play {

void put_rip_screen(const art::RipScreen& screen) {
  common::set_video_mode(pc::mode_ega_graphics);
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(pc::planar_line_bytes * art::rip_height));
  common::port_out(pc::port_sequencer_index, pc::sequencer_map_mask);
  for (int p = 0; p < pc::Planes::count; ++p) {
    for (std::size_t at = 0; at < plane.size(); ++at) {
      std::uint8_t bits = 0;
      for (std::size_t x = 0; x < 8; ++x)
        bits = static_cast<std::uint8_t>(bits << 1 | (screen.pixels[at * 8 + x] >> p & 1));
      plane[at] = bits;
    }
    common::port_out(pc::port_sequencer_data, static_cast<std::uint8_t>(1 << p));
    common::poke_block(pc::segment_graphics, 0, plane);
  }
  common::port_out(pc::port_sequencer_data, 0x0F);
  for (std::size_t i = 0; i < screen.palette.size(); ++i)
    common::set_palette_register(static_cast<std::uint8_t>(i), screen.palette[i]);
}

Leave show_rip(std::span<const std::uint8_t> file, bool alone) {
  put_rip_screen(art::draw_rip(file));
  return leave_a_screen(alone);
}

}  // namespace play
