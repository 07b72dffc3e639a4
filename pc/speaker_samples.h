// The speaker's level turned into samples at a listener's rate: the window's audio, a recording's
// sound. Sample k covers simulated time [k / rate, (k + 1) / rate) seconds from the machine's start
// and is the share of that time the cone was out (the level high), so a tone's edges fall within a
// sample of where the timer put them and a recording's sound lines up with its frames.
//
// What a person hears goes through the speaker's coupling as well: the level's steady part (a cone
// held out, the half of a square wave above nothing) dies away within a few hundredths of a second, as
// it does through the capacitor that drives a real speaker, so that a tone starts and stops with a
// click and not with the whole swing of a held level.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/speaker.h"
#include "pc/timing.h"

namespace pc {

class SpeakerSamples {
 public:
  static constexpr std::int16_t full_level = 16000;  // the cone out for a whole sample, before coupling

  enum class Output { coupled, levels };
  explicit SpeakerSamples(std::uint32_t rate, Output output = Output::coupled)
      : rate_(rate), output_(output) {}

  // Appends the samples that end by simulated time `until`, from the changes the speaker kept, which
  // are then forgotten.
  void take(Speaker& speaker, timing::Nanoseconds until, std::vector<std::int16_t>& out);

  std::uint32_t rate() const { return rate_; }
  // The samples made so far.
  std::uint64_t made() const { return made_; }
  // Whether the level has moved at all: until then the samples are silence.
  bool sounded() const { return sounded_; }

 private:
  void emit(bool level, std::uint64_t clocks, std::vector<std::int16_t>& out);
  void push(std::uint64_t high, std::vector<std::int16_t>& out);

  std::uint32_t rate_;
  Output output_;
  std::uint64_t clocks_ = 0;  // how far the samples have been made, in timer clocks
  std::uint64_t filled_ = 0;  // of the sample being made: its length so far, in clocks * rate
  std::uint64_t high_ = 0;    // and the part of it with the level high
  std::uint64_t made_ = 0;
  bool last_level_ = false;
  bool sounded_ = false;
  double coupled_in_ = 0;  // the coupling's last input and output
  double coupled_out_ = 0;
};

}  // namespace pc
