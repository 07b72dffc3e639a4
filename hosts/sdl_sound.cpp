#include "hosts/sdl_sound.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/quiet_standard_error.h"

namespace hosts {

SdlSound::~SdlSound() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  // Only what was brought up: quitting the audio quits SDL's events with it, which a window still needs.
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::open() {
  // The host handles the ending signals itself (SDL's events, which its audio brings up, would take
  // them otherwise).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const QuietStandardError quiet;
  initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!initialised_) {
    unavailable_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) unavailable_ = true;
  return device_ != 0;
}

std::uint32_t SdlSound::queued() const {
  return device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
}

void SdlSound::play(pc::Machine& machine) {
  pc::Speaker& speaker = machine.speaker();
  if (!speaker.listened()) speaker.listen(machine.now());
  buffer_.clear();
  samples_.take(speaker, machine.now(), buffer_);
  if (!samples_.sounded() || unavailable_) return;
  if (off_) {
    if (device_ != 0) SDL_ClearQueuedAudio(device_);
    still_ringing_ = false;
    return;
  }
  if (device_ == 0 && !open()) return;
  // More than the queue may hold (a key wait's catch-up): its end only, the rest long past.
  if (buffer_.size() > most_queued - lead)
    buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(most_queued - lead));
  still_ringing_ =
      std::any_of(buffer_.begin(), buffer_.end(), [](std::int16_t s) { return std::abs(s) > 16; });
  const std::uint32_t held = queued();
  if (held == 0 || held + buffer_.size() > most_queued) {
    SDL_ClearQueuedAudio(device_);
    const std::vector<std::int16_t> silence(lead, 0);
    SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(std::int16_t)));
  }
  if (!buffer_.empty())
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(std::int16_t)));
  SDL_PauseAudioDevice(device_, 0);
}

std::optional<std::chrono::milliseconds> SdlSound::wake_within(const pc::Machine& machine) const {
  if (device_ == 0) return std::nullopt;
  const pc::Speaker& speaker = machine.speaker();
  const bool moving = speaker.enabled() && speaker.channel().clocks_to_change().has_value();
  if (!moving && !still_ringing_) return std::nullopt;
  return std::chrono::milliseconds(1000 * lead / rate / 2);
}

}  // namespace hosts
