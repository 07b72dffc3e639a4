// A RIPscrip screen: drawn by the reader (art/rip.h) as its bytes arrive at the line's speed, put into
// the EGA's 16-colour mode as a DOS program puts a picture there, a plane at a time through the
// sequencer's map mask, and its palette through the palette registers; then kept until a key, Tab
// showing its SAUCE record on a text screen and the picture again after.
#include "art/rip.h"
#include "common/keys.h"
#include "common/platform.h"
#include "common/video.h"
#include "play/piece_screen.h"

namespace play {

namespace {
using namespace common::keys;
}  // namespace

void put_rip_rows(std::span<const std::uint8_t> pixels, int first, int last) {
  const auto line = static_cast<std::size_t>(pc::planar_line_bytes);
  const auto from = static_cast<std::size_t>(first) * line;
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(last - first + 1) * line);
  common::port_out(pc::port_sequencer_index, pc::sequencer_map_mask);
  for (int p = 0; p < pc::Planes::count; ++p) {
    for (std::size_t at = 0; at < plane.size(); ++at) {
      std::uint8_t bits = 0;
      for (std::size_t x = 0; x < 8; ++x)
        bits = static_cast<std::uint8_t>(bits << 1 | (pixels[(from + at) * 8 + x] >> p & 1));
      plane[at] = bits;
    }
    common::port_out(pc::port_sequencer_data, static_cast<std::uint8_t>(1 << p));
    common::poke_block(pc::segment_graphics, from, plane);
  }
  common::port_out(pc::port_sequencer_data, 0x0F);
}

void put_rip_palette(const std::array<std::uint8_t, 16>& palette) {
  for (std::size_t i = 0; i < palette.size(); ++i)
    common::set_palette_register(static_cast<std::uint8_t>(i), palette[i]);
}

void put_rip_screen(const art::RipScreen& screen) {
  common::set_video_mode(pc::mode_ega_graphics);
  put_rip_rows(screen.pixels, 0, art::rip_height - 1);
  put_rip_palette(screen.palette);
}

Leave show_rip(const Entry& entry, const art::Piece& piece, std::span<const std::uint8_t> file,
               Settings& settings, bool alone) {
  art::RipScreen screen;
  {
    art::RipReader reader(file);
    if (settings.baud != 0) {
      common::set_video_mode(pc::mode_ega_graphics);
      arrive_rip(reader, settings.baud);
    }
    screen = reader.finish();
  }
  put_rip_screen(screen);
  for (;;) {
    const std::uint8_t key = common::wait_key();
    if (key == extended) {
      common::wait_key();
      continue;
    }
    if (key == tab) {
      // The record in the text mode's box, where its lines read as they do over a piece of text.
      common::set_video_mode(pc::mode_text);
      common::hide_cursor();
      put_box(pc::text_rows, "SAUCE", record_lines(entry, piece));
      if (common::wait_key() == extended) common::wait_key();
      put_rip_screen(screen);
      continue;
    }
    if (!alone && (key == 'n' || key == 'N')) return Leave::next;
    if (!alone && (key == 'p' || key == 'P')) return Leave::previous;
    return alone ? Leave::quit : Leave::list;
  }
}

}  // namespace play
