#include "hosts/paced_host.h"

#include "hosts/screen_turns.h"

namespace hosts {

std::optional<std::uint64_t> PacedHost::next_change(const pc::Machine& machine) {
  return hosts::next_change(machine);
}

void PacedHost::show(const pc::Machine& machine) {
  const auto start = Clock::now();
  if (present(machine)) pacing_.frame_shown(start, Clock::now());
}

void PacedHost::retrace(pc::Machine& machine) {
  // The retraces a catch-up passes are idle ones: the screen is shown once the clock has caught up.
  if (pacing_.catching_up()) return;
  take_input(machine);
  const auto due = pacing_.retrace_due(machine, Clock::now());
  while (Clock::now() < due) {
    wait(machine, due, false);
    take_input(machine);
  }
  if (sound_) sound_->play(machine);
  if (pacing_.frame_wanted(Clock::now())) show(machine);
}

void PacedHost::await_key(pc::Machine& machine) {
  key_wait_begins(machine);
  pacing_.catch_up(machine, Clock::now());
  if (sound_) sound_->play(machine);
  take_input(machine);
  show(machine);
  while (!key_ready(machine)) {
    std::optional<Clock::time_point> until;
    if (const auto retrace = next_change(machine)) until = pacing_.wall_time_of_retrace(*retrace);
    if (const auto soon = sound_ ? sound_->wake_within(machine) : std::nullopt) {
      const auto by = Clock::now() + *soon;
      if (!until || by < *until) until = by;
    }
    wait(machine, until, true);
    pacing_.catch_up(machine, Clock::now());
    if (sound_) sound_->play(machine);
    take_input(machine);
    show(machine);
  }
  key_wait_ends(machine);
}

}  // namespace hosts
