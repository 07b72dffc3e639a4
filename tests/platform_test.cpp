#include "common/platform.h"

#include <gtest/gtest.h>

#include "common/screen_text.h"
#include "pc/machine.h"

namespace {

// A mode set once reset the console's colours; the driver keeps them, as a DOS console driver does.
TEST(Platform, AModeSetKeepsTheConsolesCurrentColours) {
  pc::Machine m;
  common::run_program(m, [] {
    common::print_text("\x1b[1;33;44m$");
    common::set_video_mode(pc::mode_text);
    common::print_text("x$");
  });
  EXPECT_EQ(m.video().text_page[1], 0x1E);
}

// hide_cursor once passed another shape; 0x2000 is the one the BIOS hides the cursor for.
TEST(Platform, HideCursorPassesTheShape2000) {
  pc::Machine m;
  common::run_program(m, [] { common::hide_cursor(); });
  EXPECT_EQ(m.video().cursor.shape, 0x2000);
  EXPECT_FALSE(m.video().cursor.visible());
}

}  // namespace
