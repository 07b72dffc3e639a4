// The loop every display a person watches runs the PC in: the terminal, the window and the web page
// differ in how they take input, wait and show a frame, never in when they do.
//
// At each retrace the host takes what came in, waits (taking what comes in meanwhile) until the
// retrace's wall time (pacing.h), and shows the frame unless the display is still busy with the last
// one. While a program waits for a key the host moves the machine's clock on to the wall clock, shows
// the screen, and sleeps until something comes in or the screen as shown next changes by itself (the
// cursor's or the characters' blink, screen_turns.h); with nothing to change, until something comes
// in, using no processor time at all. The speaker's samples go out as each retrace is due and as a
// key wait wakes, which wakes in time for them while the speaker sounds.
#pragma once

#include <cstdint>
#include <optional>

#include "hosts/pacing.h"
#include "hosts/sound.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace hosts {

class PacedHost : public pc::Host {
 public:
  using Clock = Pacing::Clock;

  void retrace(pc::Machine& machine) final;
  void await_key(pc::Machine& machine) final;

  // The speaker's sound played through `sound` as the clock is paced; none, silent.
  void hear(SoundOut* sound) { sound_ = sound; }

 protected:
  // Takes what came in: keys into the keyboard buffer (where a full buffer drops them, as the PC's
  // does), a resize, a signal. May end the run (pc::ProgramEnd).
  virtual void take_input(pc::Machine& machine) = 0;
  // Sleeps until `until` (without it, for as long as nothing comes in), or less once something comes
  // in. `for_key`: the program is waiting for a key.
  virtual void wait(pc::Machine& machine, std::optional<Clock::time_point> until, bool for_key) = 0;
  // Shows the screen as it is now; false when nothing was shown (the frame shown already, or the
  // display still taking the last one).
  virtual bool present(const pc::Machine& machine) = 0;

  // The retrace at which the screen as shown next changes by itself.
  virtual std::optional<std::uint64_t> next_change(const pc::Machine& machine);
  // Whether a key is there for the program: one in the keyboard buffer, unless the display has keys
  // that come another way.
  virtual bool key_ready(pc::Machine& machine) { return !machine.keyboard().empty(); }
  // The program starts to wait for a key; its wait ends with a key there.
  virtual void key_wait_begins(pc::Machine&) {}
  virtual void key_wait_ends(pc::Machine&) {}

  // Shows the screen now, the time it took counted against the next frames (Pacing::frame_shown).
  void show(const pc::Machine& machine);
  // The display's sound key: the sound off, or on again.
  void toggle_sound() {
    if (sound_) sound_->set_off(!sound_->off());
  }

 private:
  Pacing pacing_;
  SoundOut* sound_ = nullptr;
};

}  // namespace hosts
