// Start-up and the way out: the command tail read, the list browsed, a line of thanks on a fresh
// text screen.
#include "common/platform.h"
#include "common/screen_text.h"
#include "common/video.h"
#include "play/play.h"

namespace play {

namespace {
const common::ScreenText exit_text = "play \xC4 the pack's own art player. Thanks for watching!\r\n$";
}

void program() {
  Settings settings = read_command_tail(common::command_tail());
  browse(settings);
  common::set_video_mode(pc::mode_text);
  common::show_text(exit_text);
  common::exit_program();
}

}  // namespace play
