#include "hosts/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "hosts/terminal/sequences.h"

namespace hosts::terminal {

SignalFlags signal_flags;

namespace {

int emergency_fd = -1;
termios emergency_modes{};

// The last resort of a second ending signal and of a fatal one.
void emergency_restore() {
  const int fd = emergency_fd;
  if (fd < 0) return;
  emergency_fd = -1;
  give_terminal_back(fd);
}

extern "C" void on_fatal_signal(int sig) {
  EndingSignals::die_of(sig);
}

extern "C" void on_resize(int) {
  const int saved_errno = errno;
  signal_flags.resized = 1;
  EndingSignals::wake();
  errno = saved_errno;
}

// A stop asked for (SIGTSTP; Ctrl-Z itself is a key in raw mode): the shell gets the terminal as it
// was found while the program is stopped, and the display comes back on SIGCONT.
extern "C" void on_stop(int) {
  const int saved_errno = errno;
  if (emergency_fd >= 0) {
    give_terminal_back(emergency_fd);
    signal_flags.suspended = 1;
  }
  ::raise(SIGSTOP);
  errno = saved_errno;
}

extern "C" void on_continue(int) {
  const int saved_errno = errno;
  signal_flags.continued = 1;
  EndingSignals::wake();
  errno = saved_errno;
}

constexpr std::array fatal_signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};

}  // namespace

void write_raw(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

void arm_emergency_restore(int fd, const termios& modes) {
  emergency_modes = modes;
  emergency_fd = fd;
}

void disarm_emergency_restore() {
  emergency_fd = -1;
}

void give_terminal_back(int fd) {
  if (signal_flags.kitty_images) write_raw(fd, seq::kitty_delete_all);
  if (signal_flags.keyboard_protocol_pushed) write_raw(fd, seq::pop_keyboard_protocol);
  // A frame cut off half way leaves the terminal holding back its output until the frame ends.
  if (signal_flags.frame_open) write_raw(fd, seq::synchronized_end);
  write_raw(fd, seq::plain_pen);
  write_raw(fd, seq::show_cursor);
  write_raw(fd, seq::clear_screen);
  write_raw(fd, seq::leave_alternate_screen);
  ::tcsetattr(fd, TCSAFLUSH, &emergency_modes);
}

SignalWatch::SignalWatch() : ending_(emergency_restore) {
  signal_flags.resized = 0;
  signal_flags.continued = 0;
  for (const int s : fatal_signals) ending_.install(s, on_fatal_signal, SA_RESETHAND);
  ending_.install(SIGWINCH, on_resize, SA_RESTART);
  ending_.install(SIGCONT, on_continue, SA_RESTART);
  ending_.install(SIGTSTP, on_stop, SA_RESTART);
}

}  // namespace hosts::terminal
