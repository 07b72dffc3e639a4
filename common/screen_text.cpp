/*
 * Prints the bytes before a text's "$"; show_text sets the mode first, which clears the screen.
 */
#include "common/screen_text.h"

#include "common/platform.h"

namespace common {

void print_text(const ScreenText& text) {
  machine().dos_print(text.shown());
}

void show_text(const ScreenText& text) {
  set_video_mode(pc::mode_text);
  print_text(text);
}

}  // namespace common
