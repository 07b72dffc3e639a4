#include "hosts/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace hosts {

namespace {

volatile std::sig_atomic_t pending_signal = 0;
int wake_write_fd = -1;
EndingSignals::LastResort last_resort_now = nullptr;

extern "C" void on_ending_signal(int sig) {
  const int saved_errno = errno;
  // Asked twice: the program did not get out in time.
  if (pending_signal != 0) {
    EndingSignals::die_of(sig);
    return;
  }
  pending_signal = sig;
  EndingSignals::wake();
  errno = saved_errno;
}

constexpr std::array ending_signals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

}  // namespace

EndingSignals::EndingSignals(LastResort last_resort) {
  if (::pipe2(wake_pipe_.data(), O_NONBLOCK | O_CLOEXEC) == 0) wake_write_fd = wake_pipe_[1];
  pending_signal = 0;
  last_resort_now = last_resort;
  for (const int s : ending_signals) install(s, on_ending_signal, 0);
  install(SIGPIPE, SIG_IGN, 0);
}

EndingSignals::~EndingSignals() {
  for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
    ::sigaction(it->first, &it->second, nullptr);
  wake_write_fd = -1;
  last_resort_now = nullptr;
  for (const int fd : wake_pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

int EndingSignals::pending() {
  return pending_signal;
}

void EndingSignals::drain() const {
  std::array<char, 64> sink;
  while (wake_pipe_[0] >= 0 && ::read(wake_pipe_[0], sink.data(), sink.size()) > 0) {
  }
}

void EndingSignals::install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  struct sigaction old {};
  if (::sigaction(sig, &action, &old) == 0) previous_.emplace_back(sig, old);
}

void EndingSignals::wake() {
  if (wake_write_fd >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_write_fd, &b, 1);
  }
}

void EndingSignals::die_of(int sig) {
  if (const LastResort last = last_resort_now) {
    last_resort_now = nullptr;
    last();
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered as soon as the handler that called this returns
}

}  // namespace hosts
