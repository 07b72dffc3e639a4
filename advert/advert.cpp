// The advert: screen 1 until a key, a fade to black, screen 2 drawn in the dark and faded in, a key,
// then the credit.
#include "advert/advert.h"

#include "common/palette_fade.h"
#include "common/platform.h"

namespace advert {

namespace {
// The standard text colours, saved once at start and faded back in under screen 2.
common::Palette saved_palette{};
}  // namespace

void program() {
  common::set_video_mode(pc::mode_text);
  common::save_palette(saved_palette);
  common::print_text(screen_1);
  common::wait_key();
  common::fade_to_black(0);
  common::print_text(screen_2);
  common::fade_in(saved_palette);
  common::wait_key();
  common::set_video_mode(pc::mode_text);
  common::print_text(exit_text);
  common::exit_program();
}

const common::ScreenText exit_text =
    "Coded by Dorran V. Quillet (Quarn)\r\n"
    "\xF0 Brimvale Software \xF0"
    "$";

}  // namespace advert
