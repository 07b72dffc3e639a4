// Start-up, the menu's key loop and the way out.
#include "common/keys.h"
#include "common/platform.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {
using namespace common::keys;
}  // namespace

ListWindow list_window;
std::uint8_t draw_attribute = list_attribute;

void copy_menu_screen() {
  common::poke_block(pc::segment_text, 0, menu_screen);
}

void menu_loop() {
  for (;;) {
    common::hide_cursor();
    copy_menu_screen();
    draw_attribute = list_attribute;
    draw_list();
    draw_attribute = bar_attribute;
    paint_highlight();

    for (;;) {
      const std::uint8_t key = common::wait_key();
      if (key == extended) {
        const std::uint8_t scan = common::wait_key();
        if (scan == scan_up) move_up();
        if (scan == scan_down) move_down();
        continue;
      }
      if (key == escape) return;
      if (key == enter) {
        show_entry();
        break;  // full redraw
      }
    }
  }
}

void program() {
  // The window starts where it does at every program start, however often the program is run here.
  list_window = ListWindow{};
  draw_attribute = list_attribute;

  common::set_video_mode(pc::mode_text);
  menu_loop();
  common::show_text(exit_text);
  common::exit_program();
}

// Credits, printed on a fresh text screen as the viewer ends. "VKQ" blinks.
const common::ScreenText exit_text =
    "Coded by : Dorran V. Quillet (Quarn)\r\n"
    "\xF0 Brimvale Software \xF0\r\n"
    "\r\n"
    "All Ansi by: \x1b[5mVKQ\x1b[0m\r\n"
    "$";

}  // namespace viewer
