// The host that shows the PC in a window of its own, as the VGA showed it (screen.h, frame.h).
//
// At each retrace the host takes the window's events (keys into the keyboard buffer, where a full
// buffer drops them as the PC's does; resizes; the close button), keeps simulated time level with the
// wall clock as every display does (hosts/pacing.h) and shows the retrace's frame when it differs
// from the one shown. While a program waits for a key the host sleeps until an event, a signal or the
// next turn of the cursor's or the characters' blink; with neither on screen, until an event.
//
// The close button and Ctrl-C end the program at once with the break key's status; SIGTERM, SIGHUP,
// SIGINT and SIGQUIT end it too, and the caller raises the signal again once the window is closed.
// Keys come from the window whatever the standard streams are.
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <thread>

#include "hosts/pacing.h"
#include "hosts/signals.h"
#include "hosts/window/frame.h"
#include "hosts/window/screen.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace hosts::window {

class WindowHost final : public pc::Host {
 public:
  explicit WindowHost(std::unique_ptr<Screen> screen);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  void retrace(pc::Machine& machine) override;
  void await_key(pc::Machine& machine) override;

  // The signal that ended the run, 0 if none did.
  int ending_signal() const { return ending_signal_; }

  // Called as the program starts to wait for a key, before anything else, and once a key is in the
  // buffer for it, just before the wait ends: for measurements and tests.
  struct WaitHooks {
    std::function<void(pc::Machine&)> waiting;
    std::function<void(pc::Machine&)> waited;
  };
  void on_wait(WaitHooks hooks) { hooks_ = std::move(hooks); }

  Screen& screen() { return *screen_; }

 private:
  using Clock = Pacing::Clock;

  void handle(const SDL_Event& event, pc::Machine& machine);
  void take_events(pc::Machine& machine);
  // Sleeps until `until` (for ever without it) or an event, and takes the events.
  void wait(std::optional<Clock::time_point> until, pc::Machine& machine);
  void check_signals();
  void present(const pc::Machine& machine);

  EndingSignals signals_;
  std::unique_ptr<Screen> screen_;
  Pacing pacing_;
  render::Image scratch_;
  Frame frame_;
  Frame shown_;
  bool redraw_ = false;        // the window needs its frame again (resized, uncovered)
  bool swallow_text_ = false;  // the next text event belongs to a key press already taken
  int ending_signal_ = 0;
  // A signal's wake-up reaches SDL's event wait through this thread, which turns it into an event.
  Uint32 wake_event_ = 0;
  std::array<int, 2> stop_pipe_ = {-1, -1};
  std::thread waker_;
  WaitHooks hooks_;
};

}  // namespace hosts::window
