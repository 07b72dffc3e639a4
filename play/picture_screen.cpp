// A picture on the screen: the VGA in mode 0x13, the picture's 256 colours in the DAC, its pixels in
// video memory, until a key.
#include "common/keys.h"
#include "common/platform.h"
#include "common/video.h"
#include "play/pictures.h"
#include "play/piece_screen.h"

namespace play {

Leave leave_a_screen(bool alone) {
  for (;;) {
    const std::uint8_t key = common::wait_key();
    if (key == common::keys::extended) {
      common::wait_key();
      continue;
    }
    if (!alone && (key == 'n' || key == 'N')) return Leave::next;
    if (!alone && (key == 'p' || key == 'P')) return Leave::previous;
    return alone ? Leave::quit : Leave::list;
  }
}

Leave show_picture(const Entry& entry, std::span<const std::uint8_t> file, PictureFormat format, bool alone) {
  ScreenPicture screen;
  try {
    screen = fit_to_screen(decode_picture(file, format));
  } catch (const PictureError& e) {
    say(shown_name(entry.name), {"This picture cannot be shown:", e.what()});
    return alone ? Leave::quit : Leave::list;
  }
  common::set_video_mode(pc::mode_graphics);
  common::set_palette(screen.palette);
  common::poke_block(pc::segment_graphics, 0, screen.pixels);
  return leave_a_screen(alone);
}

}  // namespace play
