#include "hosts/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "hosts/terminal/sequences.h"

namespace hosts::terminal {

SignalFlags signal_flags;

namespace {

int wake_write_fd = -1;
int emergency_fd = -1;
termios emergency_modes{};

void wake() {
  if (wake_write_fd >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_write_fd, &b, 1);
  }
}

void emergency_restore() {
  const int fd = emergency_fd;
  if (fd < 0) return;
  emergency_fd = -1;
  give_terminal_back(fd);
}

void die_of(int sig) {
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

extern "C" void on_ending_signal(int sig) {
  const int saved_errno = errno;
  if (signal_flags.pending_signal != 0) {
    // Asked twice: the program did not get out in time. Restore and go now.
    emergency_restore();
    die_of(sig);
  }
  signal_flags.pending_signal = sig;
  wake();
  errno = saved_errno;
}

extern "C" void on_fatal_signal(int sig) {
  emergency_restore();
  die_of(sig);
}

extern "C" void on_resize(int) {
  const int saved_errno = errno;
  signal_flags.resized = 1;
  wake();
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
  wake();
  errno = saved_errno;
}

constexpr std::array ending_signals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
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

SignalWatch::SignalWatch() {
  if (::pipe2(wake_pipe_.data(), O_NONBLOCK | O_CLOEXEC) == 0) wake_write_fd = wake_pipe_[1];
  signal_flags.pending_signal = 0;
  signal_flags.resized = 0;
  signal_flags.continued = 0;
  for (const int s : ending_signals) install(s, on_ending_signal, 0);
  for (const int s : fatal_signals) install(s, on_fatal_signal, SA_RESETHAND);
  install(SIGWINCH, on_resize, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  install(SIGTSTP, on_stop, SA_RESTART);
  install(SIGPIPE, SIG_IGN, 0);  // a closed pipe on standard output must not kill us unrestored
}

SignalWatch::~SignalWatch() {
  for (auto& [sig, action] : previous_) ::sigaction(sig, &action, nullptr);
  wake_write_fd = -1;
  for (const int fd : wake_pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void SignalWatch::drain() const {
  std::array<char, 64> sink;
  while (wake_pipe_[0] >= 0 && ::read(wake_pipe_[0], sink.data(), sink.size()) > 0) {
  }
}

void SignalWatch::install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  struct sigaction old {};
  if (::sigaction(sig, &action, &old) == 0) previous_.emplace_back(sig, old);
}

}  // namespace hosts::terminal
