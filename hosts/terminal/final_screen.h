// The final text screen, for the terminal's normal screen once the display is left, as the PC leaves
// it: rows from the first to the cursor's (the cursor's own only when it holds something), blinking
// cells with SGR 5, each row ended by CR LF so that the prompt comes under it. Cells in the colours
// the PC starts with and ESC[0m gives (light grey on black; a blank on black) are left in the
// terminal's own colours, so that on a light theme they read as any command's output does; other
// colours stay as the PC shows them. It starts and ends with the terminal's plain pen.
#pragma once

#include <string>

#include "hosts/terminal/cells.h"
#include "pc/machine.h"

namespace hosts::terminal {

std::string final_screen(const pc::Machine& machine, ColourForm form);

}  // namespace hosts::terminal
