#include "pc/speaker_samples.h"

#include <algorithm>
#include <cmath>

namespace pc {

namespace {
// The coupling: a first-order high-pass filter whose corner is near 8 Hz, below any tone a program
// plays.
constexpr double coupling_corner_hz = 8.0;
}  // namespace

void SpeakerSamples::push(std::uint64_t high, std::vector<std::int16_t>& out) {
  const double level =
      static_cast<double>(full_level) * static_cast<double>(high) / static_cast<double>(timer_clock_hz);
  double v = level;
  if (output_ == Output::coupled) {
    const double keep = std::exp(-2 * M_PI * coupling_corner_hz / rate_);
    coupled_out_ = keep * (coupled_out_ + level - coupled_in_);
    coupled_in_ = level;
    v = coupled_out_;
  }
  out.push_back(static_cast<std::int16_t>(std::clamp(std::lround(v), -32767l, 32767l)));
  ++made_;
}

void SpeakerSamples::emit(bool level, std::uint64_t clocks, std::vector<std::int16_t>& out) {
  if (level != last_level_) sounded_ = true;
  last_level_ = level;
  // A sample is timer_clock_hz units long and a clock rate_ units: exact, whatever the rate.
  const std::uint64_t sample = timer_clock_hz;
  std::uint64_t units = clocks * rate_;
  while (units > 0) {
    if (filled_ == 0 && units >= sample) {
      // Whole samples at one level.
      for (std::uint64_t n = units / sample; n > 0; --n) push(level ? sample : 0, out);
      units %= sample;
      continue;
    }
    const std::uint64_t part = std::min(units, sample - filled_);
    filled_ += part;
    if (level) high_ += part;
    units -= part;
    if (filled_ == sample) {
      push(high_, out);
      filled_ = 0;
      high_ = 0;
    }
  }
}

void SpeakerSamples::take(Speaker& speaker, timing::Nanoseconds until, std::vector<std::int16_t>& out) {
  const std::uint64_t end = timer_clocks_at(until);
  if (end <= clocks_) return;
  const auto& changes = speaker.changes();
  for (std::size_t i = 0; i < changes.size() && clocks_ < end; ++i) {
    const Speaker::Change& change = changes[i];
    const std::uint64_t stop = i + 1 < changes.size() ? std::min(changes[i + 1].at, end) : end;
    if (stop <= clocks_) continue;
    // Before the speaker was first listened to, nothing was heard.
    if (change.at > clocks_) {
      emit(false, change.at - clocks_, out);
      clocks_ = change.at;
    }
    TimerChannel channel = change.channel;
    if (change.at < clocks_) channel.run(clocks_ - change.at);
    while (clocks_ < stop) {
      const auto turn = channel.clocks_to_change();
      const std::uint64_t step =
          std::max<std::uint64_t>(1, std::min(turn.value_or(stop - clocks_), stop - clocks_));
      emit(change.enabled && channel.out(), step, out);
      channel.run(step);
      clocks_ += step;
    }
  }
  speaker.forget_before(clocks_);
}

}  // namespace pc
