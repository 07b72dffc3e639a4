// The entry every program's main() goes through: builds the machine, chooses the display
// (choose_display.h), wires the standard streams and runs the program.
//
// On the terminal and headless displays the standard streams can script a run:
//   - standard output not a terminal: DOS output goes to it raw and the screen never sees it;
//   - standard input not a terminal: it is the keyboard, one key code a byte.
// A window is its own screen and keyboard, whatever the streams are. After a normal exit from a
// window started on a terminal, the final text screen is left on the terminal.
//
// A display asked for that cannot be had ends the run before the program starts, with a line on
// standard error and `display_refused_status`.
#pragma once

#include <functional>
#include <string_view>

#include "hosts/choose_display.h"
#include "hosts/command_line.h"
#include "pc/machine.h"

namespace hosts {

inline constexpr int display_refused_status = 2;

// With the program's command line: --help and --version answered, anything else refused (status 2),
// before the PC starts.
int run_main(void (*entry)(), int argc, char** argv, const ProgramUsage& usage);

// The run itself, on a machine the caller has made ready (a drive mounted, a command tail set): the
// display chosen, the streams wired, the program run; its exit status. The speaker is heard on a
// display that has sound (the window, the terminal) unless `no_sound` or ARTPACK_SOUND=off says not.
// `chosen`, where given, is told the display before the program starts, so that a launcher may tell
// its program what the screen is, as a batch file's switch would (the player: a terminal draws glyphs
// in its own font, and shows the screens of pixels as block symbols where it shows no images).
struct ChosenDisplay {
  DisplayKind kind = DisplayKind::none;
  bool images = false;  // the screens of pixels shown as pixels: a window, a terminal that shows images
};
int run_on_display(pc::Machine& machine, void (*entry)(), bool no_sound = false,
                   const std::function<void(pc::Machine&, ChosenDisplay)>& chosen = {});

// The package's version and the commit it was built from: "0.9.0 (abc123def456)".
std::string_view package_version();

}  // namespace hosts
