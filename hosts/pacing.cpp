#include "hosts/pacing.h"

#include <algorithm>

namespace hosts {

void Pacing::anchor(pc::timing::Nanoseconds simulated, Clock::time_point wall) {
  simulated_anchor_ = simulated;
  wall_anchor_ = wall;
  anchored_ = true;
}

Pacing::Clock::time_point Pacing::wall_time_of(pc::timing::Nanoseconds simulated) const {
  // Signed: a retrace passed inside a long step may lie before an anchor set at the step's end.
  const auto delta = std::chrono::nanoseconds(static_cast<std::int64_t>(simulated) -
                                              static_cast<std::int64_t>(simulated_anchor_));
  return wall_anchor_ + std::chrono::duration_cast<Clock::duration>(delta);
}

Pacing::Clock::time_point Pacing::wall_time_of_retrace(std::uint64_t retrace) const {
  return wall_time_of(retrace * pc::timing::retrace_period);
}

Pacing::Clock::time_point Pacing::retrace_due(const pc::Machine& machine, Clock::time_point now) {
  const pc::timing::Nanoseconds simulated = machine.retraces() * pc::timing::retrace_period;
  if (!anchored_) anchor(simulated, now);
  const auto due = wall_time_of(simulated);
  if (now - due > largest_lag) {
    anchor(simulated, now);
    return now;
  }
  return due;
}

void Pacing::catch_up(pc::Machine& machine, Clock::time_point now) {
  if (!anchored_) anchor(machine.now(), now);
  if (now <= wall_anchor_) return;
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - wall_anchor_).count();
  const pc::timing::Nanoseconds target = simulated_anchor_ + static_cast<pc::timing::Nanoseconds>(since);
  if (target <= machine.now()) return;
  struct Flag {
    bool& flag;
    explicit Flag(bool& f) : flag(f) { flag = true; }
    ~Flag() { flag = false; }
  } during(catching_up_);
  machine.advance(target - machine.now());
}

int wait_milliseconds(std::optional<Pacing::Clock::time_point> until, Pacing::Clock::time_point now) {
  if (!until) return -1;
  const auto left = *until - now;
  if (left <= std::chrono::nanoseconds::zero()) return 0;
  return static_cast<int>(
      std::min<std::int64_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 60'000));
}

}  // namespace hosts
