// The entry every program's main() goes through: builds the machine, picks the host, wires the
// standard streams and runs the program.
//
//   - standard output not a terminal: DOS output goes to it raw and the screen never sees it;
//   - standard input not a terminal: it is the keyboard, one key code a byte;
//   - a controlling terminal (/dev/tty): the terminal host shows the screen there, whatever the
//     standard streams are; none: the headless host.
#pragma once

namespace hosts {

int run_main(void (*entry)());

}  // namespace hosts
