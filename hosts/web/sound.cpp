#include "hosts/web/sound.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace hosts::web {

namespace {

// Below this the coupling's tail is inaudible: the sound has died away.
constexpr int quiet_level = 16;

bool ringing(std::span<const std::int16_t> samples) {
  return std::any_of(samples.begin(), samples.end(),
                     [](std::int16_t s) { return std::abs(s) > quiet_level; });
}

}  // namespace

void PageSound::play(pc::Machine& machine) {
  pc::Speaker& speaker = machine.speaker();
  if (!speaker.listened()) speaker.listen(machine.now());
  buffer_.clear();
  samples_.take(speaker, machine.now(), buffer_);
  if (!samples_.sounded() || buffer_.empty()) return;
  std::span<const std::int16_t> due(buffer_);
  if (due.size() > most_at_once) due = due.last(most_at_once);
  const bool was_ringing = still_ringing_;
  still_ringing_ = ringing(due);
  // Silence after silence is not handed over; the silence a sound ends in is, so that it ends whole.
  if (!still_ringing_ && !was_ringing) return;
  page_.play_sound(due, rate);
}

std::optional<std::chrono::milliseconds> PageSound::wake_within(const pc::Machine& machine) const {
  if (!samples_.sounded()) return std::nullopt;
  const pc::Speaker& speaker = machine.speaker();
  const bool moving = speaker.enabled() && speaker.channel().clocks_to_change().has_value();
  if (!moving && !still_ringing_) return std::nullopt;
  return lead / 2;
}

}  // namespace hosts::web
