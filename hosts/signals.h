// The signals that end a run on any display (SIGTERM, SIGHUP, SIGINT, SIGQUIT): a handler notes the
// first and wakes the host through a pipe, so that the host ends the program at its next look and puts
// its display back before the signal is raised again; a second one before that ends the process at once,
// after the display's last resort. SIGPIPE is ignored for the length of a run: a closed pipe on standard
// output must not end the process with its display unrestored.
//
// A handler may touch only what is here and what a display's last resort touches, all of it
// async-signal-safe.
#pragma once

#include <array>
#include <csignal>
#include <utility>
#include <vector>

namespace hosts {

class EndingSignals {
 public:
  // Called from inside a handler when the process must die now, before it does: gives the display back
  // as far as a handler can. Async-signal-safe.
  using LastResort = void (*)();

  explicit EndingSignals(LastResort last_resort = nullptr);
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  // The signal that came, 0 while none has.
  static int pending();
  // Readable once a signal came; `drain` empties it.
  int wake_fd() const { return wake_pipe_[0]; }
  void drain() const;

  // A display's own handler, put back as found when the run ends. Handlers call `wake` to wake the
  // host, and `die_of` to end the process as the signal means once the handler returns, the last
  // resort run first.
  void install(int sig, void (*handler)(int), int flags);
  static void wake();
  static void die_of(int sig);

 private:
  std::array<int, 2> wake_pipe_ = {-1, -1};
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace hosts
