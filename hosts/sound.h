// What a display a person watches plays of the PC's speaker (pc/speaker.h), beside its pictures: the
// samples the speaker made up to the machine's clock, handed over at each retrace the host paces and
// as a key wait wakes, so that the sound keeps the pace of the picture.
#pragma once

#include <chrono>
#include <optional>

#include "pc/machine.h"

namespace hosts {

class SoundOut {
 public:
  virtual ~SoundOut() = default;
  // The samples due by the machine's clock, played.
  virtual void play(pc::Machine& machine) = 0;
  // While a program waits for a key: how soon the host must wake for the sound to go on, nothing while
  // the speaker is silent.
  virtual std::optional<std::chrono::milliseconds> wake_within(const pc::Machine& machine) const = 0;

  // Turned off and on by the person, with a display's key: off, the samples are still made and then
  // dropped, so that the sound comes back in step with the picture.
  void set_off(bool off) { off_ = off; }
  bool off() const { return off_; }

 protected:
  bool off_ = false;
};

// Sound is on unless the command line or ARTPACK_SOUND (`environment`: its value, or nothing) turns it
// off: "off", "0", "no" or "none".
inline constexpr const char* sound_variable = "ARTPACK_SOUND";
bool sound_wanted(bool turned_off, const char* environment);

}  // namespace hosts
