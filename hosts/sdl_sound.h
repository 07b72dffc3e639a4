// The speaker's sound through SDL's audio, for the window and the terminal alike (SDL's audio needs no
// window): 16-bit mono at 48 kHz.
//
// The device is opened only once the speaker has made a sound, so that a program that never sounds
// never touches the sound system; one that cannot be opened leaves the run silent, once and for all.
// Each hand-over queues the samples since the last behind a short lead (enough for a retrace or two
// of the host's lateness), and the queue is never let grow: what would make more than the lead and a
// tenth of a second queued (the clock let go of a lag, or ran on through a key wait) throws the queue
// away and begins the lead again, so the sound stays with the picture rather than falling behind it.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/sound.h"
#include "pc/speaker_samples.h"

namespace hosts {

class SdlSound final : public SoundOut {
 public:
  static constexpr std::uint32_t rate = 48000;
  static constexpr std::uint32_t lead = rate / 25;  // 40 ms
  static constexpr std::uint32_t most_queued = lead + rate / 10;

  SdlSound() = default;
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void play(pc::Machine& machine) override;
  std::optional<std::chrono::milliseconds> wake_within(const pc::Machine& machine) const override;

  // For tests: whether the device is open, and the samples it holds.
  bool opened() const { return device_ != 0; }
  std::uint32_t queued() const;

 private:
  bool open();

  pc::SpeakerSamples samples_{rate};
  std::vector<std::int16_t> buffer_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;  // SDL's audio brought up, to be quit again
  bool unavailable_ = false;
  bool still_ringing_ = false;  // the last samples were not yet silence
};

}  // namespace hosts
