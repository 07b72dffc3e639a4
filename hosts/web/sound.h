// The speaker's sound on the page (pc/speaker.h): the samples due at each retrace the host paces, and
// as a key wait wakes, handed to the page (Page::play_sound), which plays them through the browser's
// audio back to back, a little ahead of the clock (web/sound.js).
//
// Nothing is handed over until the speaker has made a sound, nor once its last sound has died away:
// while it is silent the page has nothing to do. What the page plays, whether it plays at all (the
// browser's audio starts with a person's first key or touch, and the page can turn it off), and how
// far ahead it keeps, are the page's.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/sound.h"
#include "hosts/web/host.h"
#include "pc/speaker_samples.h"

namespace hosts::web {

class PageSound final : public SoundOut {
 public:
  static constexpr std::uint32_t rate = 48000;
  // The most handed at once: a key wait's catch-up is its last tenth of a second, the rest long past.
  static constexpr std::uint32_t most_at_once = rate / 10;
  // The page keeps this much ahead; a key wait wakes twice within it while the speaker sounds.
  static constexpr std::chrono::milliseconds lead{40};

  explicit PageSound(Page& page) : page_(page) {}

  void play(pc::Machine& machine) override;
  std::optional<std::chrono::milliseconds> wake_within(const pc::Machine& machine) const override;

 private:
  Page& page_;
  pc::SpeakerSamples samples_{rate};
  std::vector<std::int16_t> buffer_;
  bool still_ringing_ = false;  // the last samples handed were not yet silence
};

}  // namespace hosts::web
