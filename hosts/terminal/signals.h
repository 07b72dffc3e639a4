// Signals during a terminal run, beyond the ending signals every display has (hosts/signals.h): flags
// for the host's loop (a resize, a stop and the continue after it), and giving the terminal back from
// inside a handler when the process stops or dies at once (a fatal signal, a second ending signal,
// SIGTSTP).
//
// A handler may touch only what is here: the flags below, the wake pipe, write() and tcsetattr().
// The host keeps the flags that say what the terminal was told (keyboard protocol pushed, a kitty
// image shown, a frame under way) up to date, so that a handler undoes exactly that.
#pragma once

#include <termios.h>

#include <csignal>
#include <string_view>

#include "hosts/signals.h"

namespace hosts::terminal {

struct SignalFlags {
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t continued = 0;
  volatile std::sig_atomic_t suspended = 0;  // the terminal was given back for a stop
  volatile std::sig_atomic_t keyboard_protocol_pushed = 0;
  volatile std::sig_atomic_t kitty_images = 0;
  volatile std::sig_atomic_t frame_open = 0;  // the terminal may be inside a frame's synchronized output
};
extern SignalFlags signal_flags;

// Writes all of `s`, again after EINTR; gives up when the terminal takes nothing. Async-signal-safe.
void write_raw(int fd, std::string_view s);

// From now on a handler that must give the terminal back writes to `fd` and sets `modes`.
void arm_emergency_restore(int fd, const termios& modes);
void disarm_emergency_restore();

// Gives the terminal back as the flags say it was left, and its modes as found. Async-signal-safe.
void give_terminal_back(int fd);

// Installs the handlers for the run, the ending signals' among them, and puts the ones it found back
// afterwards.
class SignalWatch {
 public:
  SignalWatch();

  int pending_signal() const { return EndingSignals::pending(); }
  int wake_fd() const { return ending_.wake_fd(); }
  void drain() const { ending_.drain(); }

 private:
  EndingSignals ending_;
};

}  // namespace hosts::terminal
