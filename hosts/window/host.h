// The host that shows the PC in a window of its own, as the VGA showed it (screen.h, frame.h).
//
// It runs the PC in the loop every display shares (hosts/paced_host.h): its input is the window's
// events (keys; resizes; the close button) and the ending signals, its wait SDL's event wait, and a
// retrace's frame is shown when it differs from the one shown.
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

#include "hosts/paced_host.h"
#include "hosts/signals.h"
#include "hosts/window/frame.h"
#include "hosts/window/keys.h"
#include "hosts/window/screen.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace hosts::window {

class WindowHost final : public PacedHost {
 public:
  explicit WindowHost(std::unique_ptr<Screen> screen);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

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
  void take_input(pc::Machine& machine) override;
  void wait(pc::Machine& machine, std::optional<Clock::time_point> until, bool for_key) override;
  bool present(const pc::Machine& machine) override;
  void key_wait_begins(pc::Machine& machine) override;
  void key_wait_ends(pc::Machine& machine) override;

  void handle(const SDL_Event& event, pc::Machine& machine);
  void check_signals();

  EndingSignals signals_;
  std::unique_ptr<Screen> screen_;
  render::Image scratch_;
  Frame frame_;
  bool redraw_ = false;        // the window needs its frame again (resized, uncovered)
  bool swallow_text_ = false;  // the next text event belongs to a key press already taken
  int ending_signal_ = 0;
  // A signal's wake-up reaches SDL's event wait through this thread, which turns it into an event.
  Uint32 wake_event_ = 0;
  std::array<int, 2> stop_pipe_ = {-1, -1};
  std::thread waker_;
  WaitHooks hooks_;
  Drag drag_;
};

}  // namespace hosts::window
