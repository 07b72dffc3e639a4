// Signals during a terminal run: flags for the host's loop, a pipe that wakes its poll, and giving
// the terminal back from inside a handler when the process stops or dies at once (a fatal signal,
// a second ending signal, SIGTSTP).
//
// A handler may touch only what is here: the flags below, the wake pipe, write() and tcsetattr().
// The host keeps the flags that say what the terminal was told (keyboard protocol pushed, a kitty
// image shown, a frame under way) up to date, so that a handler undoes exactly that.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <string_view>
#include <utility>
#include <vector>

namespace hosts::terminal {

struct SignalFlags {
  volatile std::sig_atomic_t pending_signal = 0;  // an ending signal came: the run ends with it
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

// Installs the handlers for the run and puts the ones it found back afterwards.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  int wake_fd() const { return wake_pipe_[0]; }
  void drain() const;

 private:
  void install(int sig, void (*handler)(int), int flags);

  std::array<int, 2> wake_pipe_ = {-1, -1};
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace hosts::terminal
