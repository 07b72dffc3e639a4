// What the emulated PC is plugged into. A host shows the screen, supplies keys and paces time; the
// machine calls it at each retrace and whenever a program blocks for a key.
#pragma once

namespace pc {

class Machine;

// Thrown to end the program: DOS terminate, the break key, or the end of the key input. It unwinds
// to the program's entry, where the host gets the status back.
struct ProgramEnd {
  int status = 0;
};

inline constexpr int break_status = 130;  // as a shell reports an interrupted program
inline constexpr int end_of_input_status = 1;

class Host {
 public:
  virtual ~Host() = default;

  // 70 times a simulated second. The host may show the screen, take keys into the keyboard buffer,
  // sleep to keep pace with the wall clock, or throw ProgramEnd (break key).
  virtual void retrace(Machine&) {}

  // The keyboard buffer is empty and the program waits for a key: put at least one keystroke into
  // the buffer, or throw ProgramEnd. The host may advance the clock while it waits.
  virtual void await_key(Machine&) = 0;

  // BEL reached the console.
  virtual void bell(Machine&) {}
};

}  // namespace pc
