// The intro: picture A wiped in by rows on a black screen, a key, picture B's colours loaded over A
// (A is seen in B's palette for a moment), B wiped in by columns over A, a key, a fade to black, then
// the credit in text mode.
#include "intro/intro.h"

#include "common/palette_fade.h"

namespace intro {

void program() {
  common::set_video_mode(pc::mode_graphics);
  common::set_palette(picture_a.palette);
  wipe_rows(picture_a.pixels);
  common::wait_key();
  common::set_palette(picture_b.palette);
  wipe_columns(picture_b.pixels);
  common::wait_key();
  common::fade_to_black(fade_pause);
  common::set_video_mode(pc::mode_text);
  common::print_text(exit_text);
  common::exit_program();
}

// The group's name blinks.
const common::ScreenText exit_text =
    "Coded by: Quarn\r\n"
    "\x1b[5mVKQ\x1b[0m\r\n"
    "$";

}  // namespace intro
