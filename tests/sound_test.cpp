// The speaker heard on a display: whether sound is wanted, and SDL's audio (on its dummy driver, which
// plays nowhere) opened only once the speaker sounds and never let build a backlog.
#include "hosts/sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "hosts/paced_host.h"
#include "hosts/sdl_sound.h"
#include "pc/machine.h"

namespace {

using pc::timing::second;

TEST(Sound, WantedUnlessTurnedOff) {
  struct Case {
    bool option;
    const char* environment;
    bool wanted;
  };
  const Case cases[] = {
      {false, nullptr, true}, {false, "", true},    {false, "on", true},
      {true, nullptr, false}, {true, "on", false},  {false, "off", false},
      {false, "0", false},    {false, "no", false}, {false, "none", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hosts::sound_wanted(c.option, c.environment), c.wanted)
        << c.option << " " << (c.environment ? c.environment : "(unset)");
  }
}

bool use_dummy_audio() {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    if (std::string_view(SDL_GetAudioDriver(i)) == "dummy") return true;
  }
  return false;
}

void tone_on(pc::Machine& machine) {
  machine.out(pc::port_timer_mode, 0xB6);
  machine.out(pc::port_timer_channel_2, 0x98);  // 440 Hz
  machine.out(pc::port_timer_channel_2, 0x0A);
  machine.out(pc::port_system_control, 0x03);
}

TEST(Sound, OpenedOnlyOnceTheSpeakerSoundsAndNeverBehind) {
  if (!use_dummy_audio()) GTEST_SKIP() << "this SDL has no dummy audio driver";
  pc::Machine machine;
  hosts::SdlSound sound;
  // A program that never sounds: its retraces pass, the timer runs unheard, nothing is opened.
  machine.out(pc::port_timer_mode, 0xB6);
  machine.out(pc::port_system_control, 0x01);
  for (int retrace = 0; retrace < 70; ++retrace) {
    machine.advance(pc::timing::retrace_period);
    sound.play(machine);
  }
  EXPECT_FALSE(sound.opened());
  EXPECT_FALSE(sound.wake_within(machine));

  tone_on(machine);
  machine.advance(pc::timing::retrace_period);
  sound.play(machine);
  ASSERT_TRUE(sound.opened());
  EXPECT_GT(sound.queued(), 0u);
  EXPECT_TRUE(sound.wake_within(machine)) << "a tone through a key wait wakes the host to go on";
  // Ten seconds at once, as after a lag let go or a key wait's catch-up: the end of it only.
  machine.advance(10 * second);
  sound.play(machine);
  EXPECT_LE(sound.queued(), hosts::SdlSound::most_queued);
  for (int retrace = 0; retrace < 20; ++retrace) {
    machine.advance(pc::timing::retrace_period);
    sound.play(machine);
    EXPECT_LE(sound.queued(), hosts::SdlSound::most_queued);
  }

  // Turned off by the person: nothing more is queued, and on again the tone goes on.
  sound.set_off(true);
  machine.advance(pc::timing::retrace_period);
  sound.play(machine);
  EXPECT_EQ(sound.queued(), 0u);
  sound.set_off(false);
  machine.advance(pc::timing::retrace_period);
  sound.play(machine);
  EXPECT_GT(sound.queued(), 0u);

  machine.out(pc::port_system_control, 0x00);
  machine.advance(second);
  sound.play(machine);
  machine.advance(pc::timing::retrace_period);
  sound.play(machine);
  EXPECT_FALSE(sound.wake_within(machine)) << "silent again: a key wait sleeps";
}

}  // namespace

namespace {

// A paced host that shows nothing, takes its one key after a few wake-ups, and sleeps not at all, and
// the sound it hears: when it was handed the samples, and what the host was told to wait until.
struct Heard : hosts::SoundOut {
  std::vector<pc::timing::Nanoseconds> played;
  bool sounding = true;
  void play(pc::Machine& machine) override { played.push_back(machine.now()); }
  std::optional<std::chrono::milliseconds> wake_within(const pc::Machine&) const override {
    return sounding ? std::optional(std::chrono::milliseconds(20)) : std::nullopt;
  }
};

struct QuietHost : hosts::PacedHost {
  int wakes = 0;
  std::vector<std::optional<Clock::duration>> waits;  // how long each key wait's sleep was let last
  void take_input(pc::Machine& machine) override {
    if (wakes == 3) machine.keyboard().push({'k', 0});
  }
  void wait(pc::Machine&, std::optional<Clock::time_point> until, bool for_key) override {
    if (!for_key) return;
    ++wakes;
    waits.push_back(until ? std::optional(*until - Clock::now()) : std::nullopt);
  }
  bool present(const pc::Machine&) override { return false; }
  std::optional<std::uint64_t> next_change(const pc::Machine&) override { return std::nullopt; }
};

TEST(Sound, APacedHostHandsTheSamplesOverAtEachRetraceAndWakesForThemInAKeyWait) {
  for (const bool sounding : {true, false}) {
    QuietHost host;
    Heard heard;
    heard.sounding = sounding;
    host.hear(&heard);
    pc::Machine machine(&host);
    machine.advance(3 * pc::timing::retrace_period);
    EXPECT_EQ(heard.played.size(), 3u) << "one hand-over a retrace";
    host.await_key(machine);
    ASSERT_EQ(host.waits.size(), 3u);
    for (const auto& w : host.waits) {
      if (sounding) {
        ASSERT_TRUE(w.has_value()) << "a sounding speaker wakes the wait";
        EXPECT_LE(*w, std::chrono::milliseconds(20));
      } else {
        EXPECT_FALSE(w.has_value()) << "a silent one lets it sleep until a key comes";
      }
    }
    EXPECT_EQ(heard.played.size(), 3u + 1 + 3) << "as the wait begins and at each wake-up";
    host.hear(nullptr);
  }
}

}  // namespace
