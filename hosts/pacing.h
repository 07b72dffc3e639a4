// Keeps the emulated PC's simulated time level with the wall clock, for every display a person
// watches: the terminal, the window, the web page differ in how they show a frame and wait for a key,
// never in how time runs.
//
// The two clocks are tied at an anchor. At each retrace the host sleeps until the retrace's wall time
// (its own simulated time, k retrace periods for retrace k, not the machine's clock, which a long step
// such as a mode set has already moved on past several retraces). A PC behind by more than
// `largest_lag` does not rush to make up the time: the anchor moves to now. While a program waits for a
// key the host moves the machine's clock on to the wall clock as it wakes (the retraces so passed are
// idle ones, in which a host does nothing); it wakes only for the next change of the screen as shown.
//
// A frame that takes the display long to show (a large picture through a slow path) is followed by
// no other for as long again: frames then take at most half the time, and the PC keeps its pace while
// they thin out.
//
// The wall clock's readings are passed in, so that a table of cases can pin the rules.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "pc/machine.h"

namespace hosts {

class Pacing {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::chrono::milliseconds largest_lag{100};

  // At a retrace of `machine`, read at `now`: the wall time to sleep until before it is shown; `now`
  // itself when the PC was behind by more than the largest lag, which is then let go of.
  Clock::time_point retrace_due(const pc::Machine& machine, Clock::time_point now);

  // Whether the retrace `machine` is at, read at `now` once its due time is reached, is to be shown: the
  // display is not busy with the last frame's time.
  bool frame_wanted(Clock::time_point now) const { return now >= next_frame_at_; }
  // A frame was shown, from `start` to `end`.
  void frame_shown(Clock::time_point start, Clock::time_point end) { next_frame_at_ = end + (end - start); }

  // While the program waits for a key: moves the machine's clock on to the wall clock at `now`.
  void catch_up(pc::Machine& machine, Clock::time_point now);
  // True during the retraces `catch_up` passes.
  bool catching_up() const { return catching_up_; }

  // The wall time of retrace `retrace`, for a sleep until the screen as shown next changes.
  Clock::time_point wall_time_of_retrace(std::uint64_t retrace) const;

 private:
  Clock::time_point wall_time_of(pc::timing::Nanoseconds simulated) const;
  void anchor(pc::timing::Nanoseconds simulated, Clock::time_point wall);

  bool anchored_ = false;
  pc::timing::Nanoseconds simulated_anchor_ = 0;
  Clock::time_point wall_anchor_{};
  Clock::time_point next_frame_at_{};
  bool catching_up_ = false;
};

// A wait until `until` as poll and SDL take it, in milliseconds from `now`: -1 (for ever) without one,
// rounded up so that a wake-up is never a moment early and then a busy spin, a minute at the most.
int wait_milliseconds(std::optional<Pacing::Clock::time_point> until,
                      Pacing::Clock::time_point now = Pacing::Clock::now());

}  // namespace hosts
