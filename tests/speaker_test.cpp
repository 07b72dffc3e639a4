// The PC's speaker: the timer's channel 2 and port 0x61 as a program reaches them, and the samples a
// listener takes of them on the simulated clock.
#include "pc/speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/speaker_samples.h"

namespace {

using pc::timing::Nanoseconds;
using pc::timing::second;

// --- the channel, a script of steps a case ---------------------------------------------------------

enum class Op { mode, count, gate, run, out, read };
struct Step {
  Op op;
  std::uint32_t value;
};
struct ChannelCase {
  std::string what;
  std::vector<Step> steps;
};

TEST(TimerChannel, ModesAndByteAccess) {
  // Mode register values are bits 5-0: the access (0x10 low, 0x20 high, 0x30 low then high, 0x00 latch)
  // and the mode times two.
  const std::vector<ChannelCase> cases = {
      {"mode 3, even count: high N/2 clocks, low N/2",
       {{Op::mode, 0x36},
        {Op::count, 4},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 0},
        {Op::run, 2},
        {Op::out, 1},
        {Op::run, 2},
        {Op::out, 0}}},
      {"mode 3, odd count: high (N+1)/2, low (N-1)/2",
       {{Op::mode, 0x36},
        {Op::count, 5},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 2},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 0},
        {Op::run, 1},
        {Op::out, 0},
        {Op::run, 1},
        {Op::out, 1}}},
      {"mode 3: a count written while it runs takes over at the end of the half-wave",
       {{Op::mode, 0x36},
        {Op::count, 10},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 2},
        {Op::count, 4},
        {Op::count, 0},
        {Op::run, 2},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 0},
        {Op::run, 2},
        {Op::out, 1},
        {Op::run, 2},
        {Op::out, 0}}},
      {"mode 3: the gate low holds OUT high, its rising edge starts the wave over",
       {{Op::mode, 0x36},
        {Op::count, 10},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 5},
        {Op::out, 0},
        {Op::gate, 0},
        {Op::out, 1},
        {Op::run, 1000},
        {Op::out, 1},
        {Op::gate, 1},
        {Op::run, 4},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 0}}},
      {"mode 3 waits for a count: OUT high, nothing moves",
       {{Op::mode, 0x36}, {Op::gate, 1}, {Op::run, 100000}, {Op::out, 1}}},
      {"a count of 0 is 65536",
       {{Op::mode, 0x36},
        {Op::count, 0},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 32767},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 0}}},
      {"low byte only: the high byte is 0",
       {{Op::mode, 0x16},
        {Op::count, 8},
        {Op::gate, 1},
        {Op::run, 3},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 0}}},
      {"high byte only: the low byte is 0",
       {{Op::mode, 0x26},
        {Op::count, 1},
        {Op::gate, 1},
        {Op::run, 127},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 0}}},
      {"modes 6 and 7 are 2 and 3",
       {{Op::mode, 0x3E},
        {Op::count, 4},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 2},
        {Op::out, 0},
        {Op::run, 2},
        {Op::out, 1}}},
      {"mode 2: OUT low for one clock in every N, from the count",
       {{Op::mode, 0x34},
        {Op::count, 3},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 1},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 0},
        {Op::run, 1},
        {Op::out, 1},
        {Op::run, 2},
        {Op::out, 0},
        {Op::run, 3000},
        {Op::out, 0}}},
      {"mode 0: OUT low from the mode, high once the count has passed, and stays",
       {{Op::mode, 0x30},
        {Op::out, 0},
        {Op::count, 5},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 4},
        {Op::out, 0},
        {Op::run, 1},
        {Op::out, 1},
        {Op::run, 70000},
        {Op::out, 1}}},
      {"mode 0: the gate low pauses the count",
       {{Op::mode, 0x30},
        {Op::count, 5},
        {Op::count, 0},
        {Op::run, 10},
        {Op::out, 0},
        {Op::gate, 1},
        {Op::run, 4},
        {Op::out, 0},
        {Op::run, 1},
        {Op::out, 1}}},
      {"mode 0: the first of two bytes stops the count until the second",
       {{Op::mode, 0x30},
        {Op::count, 5},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 2},
        {Op::count, 3},
        {Op::run, 10},
        {Op::out, 0},
        {Op::count, 0},
        {Op::run, 2},
        {Op::out, 0},
        {Op::run, 1},
        {Op::out, 1}}},
      {"mode 1: the gate's rising edge starts a one-shot, low for N clocks",
       {{Op::mode, 0x32},
        {Op::count, 3},
        {Op::count, 0},
        {Op::out, 1},
        {Op::gate, 1},
        {Op::out, 0},
        {Op::run, 2},
        {Op::out, 0},
        {Op::run, 1},
        {Op::out, 1},
        {Op::gate, 0},
        {Op::gate, 1},
        {Op::out, 0}}},
      {"mode 4: OUT low for the clock after the count",
       {{Op::mode, 0x38},
        {Op::gate, 1},
        {Op::count, 3},
        {Op::count, 0},
        {Op::run, 2},
        {Op::out, 1},
        {Op::run, 1},
        {Op::out, 0},
        {Op::run, 1},
        {Op::out, 1},
        {Op::run, 70000},
        {Op::out, 1}}},
      {"mode 5: as 4, from the gate's rising edge",
       {{Op::mode, 0x3A},
        {Op::count, 2},
        {Op::count, 0},
        {Op::run, 10},
        {Op::out, 1},
        {Op::gate, 1},
        {Op::run, 2},
        {Op::out, 0},
        {Op::run, 1},
        {Op::out, 1}}},
      {"low then high: the count read in two bytes",
       {{Op::mode, 0x30},
        {Op::count, 0x34},
        {Op::count, 0x12},
        {Op::gate, 1},
        {Op::run, 0x34},
        {Op::read, 0x00},
        {Op::read, 0x12}}},
      {"a latch holds the count until both bytes are read",
       {{Op::mode, 0x30},
        {Op::count, 0x34},
        {Op::count, 0x12},
        {Op::gate, 1},
        {Op::mode, 0x00},
        {Op::run, 0x100},
        {Op::mode, 0x00},
        {Op::read, 0x34},
        {Op::run, 0x100},
        {Op::read, 0x12},
        {Op::read, 0x34},
        {Op::read, 0x10}}},
      {"a latch leaves the mode and the counting alone",
       {{Op::mode, 0x36},
        {Op::count, 4},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 1},
        {Op::mode, 0x00},
        {Op::run, 1},
        {Op::out, 0},
        {Op::read, 0x02}}},
      {"low byte access reads the low byte each time",
       {{Op::mode, 0x10},
        {Op::count, 0x80},
        {Op::gate, 1},
        {Op::run, 0x10},
        {Op::read, 0x70},
        {Op::read, 0x70}}},
      {"high byte access reads the high byte each time",
       {{Op::mode, 0x20},
        {Op::count, 0x02},
        {Op::gate, 1},
        {Op::run, 0x101},
        {Op::read, 0x00},
        {Op::read, 0x00}}},
      {"mode 3 reads count down by two",
       {{Op::mode, 0x36},
        {Op::count, 100},
        {Op::count, 0},
        {Op::gate, 1},
        {Op::run, 10},
        {Op::read, 80},
        {Op::read, 0}}},
      {"a mode written sets OUT to its idle level",
       {{Op::mode, 0x36}, {Op::out, 1}, {Op::mode, 0x30}, {Op::out, 0}, {Op::mode, 0x34}, {Op::out, 1}}},
  };
  for (const ChannelCase& c : cases) {
    pc::TimerChannel channel;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const auto byte = static_cast<std::uint8_t>(s.value);
      switch (s.op) {
        case Op::mode:
          channel.write_mode(byte);
          break;
        case Op::count:
          channel.write_count(byte);
          break;
        case Op::gate:
          channel.set_gate(s.value != 0);
          break;
        case Op::run:
          channel.run(s.value);
          break;
        case Op::out:
          EXPECT_EQ(channel.out(), s.value != 0) << c.what << ", step " << i;
          break;
        case Op::read:
          EXPECT_EQ(channel.read_count(), s.value) << c.what << ", step " << i;
          break;
      }
    }
  }
}

// Running a channel in one step or clock by clock gives the same wave.
TEST(TimerChannel, RunInOneStepIsRunClockByClock) {
  for (const int mode : {0x30, 0x34, 0x36, 0x38}) {
    for (const int count : {2, 3, 7, 10}) {
      pc::TimerChannel whole;
      whole.write_mode(static_cast<std::uint8_t>(mode));
      whole.write_count(static_cast<std::uint8_t>(count));
      whole.write_count(0);
      whole.set_gate(true);
      pc::TimerChannel stepped = whole;
      for (std::uint64_t n : {1u, 5u, 13u, 100u, 1001u}) {
        whole.run(n);
        for (std::uint64_t i = 0; i < n; ++i) stepped.run(1);
        EXPECT_EQ(whole.out(), stepped.out()) << "mode " << mode << " count " << count << " after " << n;
        EXPECT_EQ(whole.count(), stepped.count()) << "mode " << mode << " count " << count << " after " << n;
      }
    }
  }
}

// --- port 0x61 and the ports through the machine ---------------------------------------------------

TEST(Speaker, SystemControlPortBits) {
  struct Case {
    const char* what;
    std::uint8_t mode;  // channel 2's mode register value, 0x43
    std::uint8_t written;
    std::uint8_t read_mask;
    std::uint8_t expected;
  };
  const std::vector<Case> cases = {
      {"bits 0-3 read back as written", 0xB6, 0x0F, 0x0F, 0x0F},
      {"bits 4-7 written are not kept (bit 5 is OUT, high in mode 3 with the gate low)", 0xB6, 0xF0, 0xEF,
       0x20},
      {"bit 5 is OUT: low in mode 0 before the count", 0xB0, 0x00, 0x20, 0x00},
      {"no parity or channel error: bits 6-7 read 0", 0xB6, 0xC3, 0xC0, 0x00},
  };
  for (const Case& c : cases) {
    pc::Machine machine;
    machine.out(pc::port_timer_mode, c.mode);
    machine.out(pc::port_system_control, c.written);
    EXPECT_EQ(machine.in(pc::port_system_control)&c.read_mask, c.expected) << c.what;
  }
}

TEST(Speaker, RefreshBitTurnsOverEveryEighteenClocks) {
  pc::Speaker speaker;
  // 18 clocks are 15.09 us: reads 7.5 us apart see each level half the time.
  int on = 0;
  int turns = 0;
  bool last = false;
  for (int i = 0; i < 1000; ++i) {
    const bool bit =
        (speaker.read(pc::port_system_control, 7'543ull * static_cast<Nanoseconds>(i)) & 0x10) != 0;
    on += bit;
    turns += i > 0 && bit != last;
    last = bit;
  }
  EXPECT_NEAR(on, 500, 10);
  EXPECT_NEAR(turns, 500, 10);
}

TEST(Speaker, TheGateAndTheDataEnableDriveTheCone) {
  pc::Machine machine;
  machine.out(pc::port_timer_mode, 0xB6);  // channel 2, low then high, mode 3
  machine.out(pc::port_timer_channel_2, 0x00);
  machine.out(pc::port_timer_channel_2, 0x10);
  EXPECT_FALSE(machine.speaker().level()) << "data enable off: the cone rests";
  machine.out(pc::port_system_control, 0x02);
  EXPECT_TRUE(machine.speaker().level()) << "gate low: OUT held high, the cone out";
  machine.out(pc::port_system_control, 0x03);
  machine.out(pc::port_timer_mode, 0x00);  // channel 0: not channel 2's
  machine.out(0x40, 0x12);
  EXPECT_EQ(machine.speaker().channel().mode(), 3);
}

// --- samples: a tune through the machine's clock -------------------------------------------------------

struct Note {
  double hz;
  Nanoseconds length;
  Nanoseconds rest;  // after it, the speaker off
};

// Plays `notes` as a program does (the divisor into channel 2 in mode 3, then the gate and the data
// enable on for the note's length, off for its rest) and returns the sound's levels at `rate`, and
// when each note started and stopped.
struct Played {
  std::vector<std::int16_t> samples;
  std::vector<std::pair<Nanoseconds, Nanoseconds>> notes;
  Nanoseconds ends = 0;
};
Played play(const std::vector<Note>& notes, std::uint32_t rate) {
  pc::Machine machine;
  machine.speaker().listen(machine.now());
  pc::SpeakerSamples samples(rate, pc::SpeakerSamples::Output::levels);
  Played played;
  machine.out(pc::port_timer_mode, 0xB6);
  for (const Note& n : notes) {
    const auto divisor = static_cast<std::uint16_t>(std::lround(pc::timer_clock_hz / n.hz));
    machine.out(pc::port_timer_channel_2, static_cast<std::uint8_t>(divisor & 0xFF));
    machine.out(pc::port_timer_channel_2, static_cast<std::uint8_t>(divisor >> 8));
    const Nanoseconds on = machine.now();
    machine.out(pc::port_system_control, machine.in(pc::port_system_control) | 0x03);
    machine.advance(n.length);
    const Nanoseconds off = machine.now();
    machine.out(pc::port_system_control, machine.in(pc::port_system_control)&0xFC);
    played.notes.emplace_back(on, off);
    machine.advance(n.rest);
    samples.take(machine.speaker(), machine.now(), played.samples);  // in pieces, as a host takes them
  }
  played.ends = machine.now();
  return played;
}

// The samples at which the level crosses half of full, rising and falling.
struct Crossings {
  std::vector<std::size_t> rising;
  std::vector<std::size_t> falling;
};
Crossings crossings(const std::vector<std::int16_t>& s) {
  Crossings c;
  const int half = pc::SpeakerSamples::full_level / 2;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < half && s[i] >= half) c.rising.push_back(i);
    if (s[i - 1] >= half && s[i] < half) c.falling.push_back(i);
  }
  return c;
}

TEST(SpeakerSamples, ATunesNotesComeOutAtTheirPitchesAndLengths) {
  constexpr std::uint32_t rate = 48000;
  const std::vector<Note> tune = {
      {261.63, second / 4, second / 20},  // C4
      {329.63, second / 4, second / 20},  // E4
      {392.00, second / 8, second / 20},  // G4
      {523.25, second / 2, second / 10},  // C5
      {1000.0, second / 10, second / 10},
  };
  const Played played = play(tune, rate);
  const Crossings all = crossings(played.samples);
  for (std::size_t n = 0; n < tune.size(); ++n) {
    const auto [on, off] = played.notes[n];
    const double first = static_cast<double>(on) * rate / second;
    const double last = static_cast<double>(off) * rate / second;
    Crossings note;
    const auto within = [&](std::size_t i) {
      return static_cast<double>(i) + 1 >= first && static_cast<double>(i) <= last + 1;
    };
    for (const std::size_t i : all.rising)
      if (within(i)) note.rising.push_back(i);
    for (const std::size_t i : all.falling)
      if (within(i)) note.falling.push_back(i);
    ASSERT_GE(note.rising.size(), 2u) << "note " << n;
    // Its pitch is the timer's: 1,193,182 over the divisor.
    const double divisor = static_cast<double>(std::lround(pc::timer_clock_hz / tune[n].hz));
    const double hz = static_cast<double>(pc::timer_clock_hz) / divisor;
    // The tone starts as the gate and the enable go on and stops as they go off, within a sample: its
    // last fall there, or at the end of its last high half-wave where the wave was low by then.
    EXPECT_NEAR(static_cast<double>(note.rising.front()), first, 1.0) << "note " << n << " starts";
    const double periods = static_cast<double>(off - on) / second * hz;
    const double whole = std::floor(periods);
    const double last_fall = periods - whole < 0.5 ? last : first + (whole + 0.5) / hz * rate;
    EXPECT_NEAR(static_cast<double>(note.falling.back()), last_fall, 1.0) << "note " << n << " stops";
    const double measured = static_cast<double>(note.rising.size() - 1) * rate /
                            static_cast<double>(note.rising.back() - note.rising.front());
    EXPECT_NEAR(measured, hz, hz * 0.002) << "note " << n;
    // As many periods as its length holds.
    EXPECT_NEAR(static_cast<double>(note.rising.size()), periods, 1.0) << "note " << n;
  }
  // The rests are silent, the level low.
  const auto [on, off] = played.notes[1];
  const auto rest_from =
      static_cast<std::size_t>(static_cast<double>(played.notes[0].second) * rate / second) + 2;
  const auto rest_to = static_cast<std::size_t>(static_cast<double>(on) * rate / second) - 1;
  for (std::size_t i = rest_from; i < rest_to; ++i) ASSERT_EQ(played.samples[i], 0) << "sample " << i;
  (void)off;
}

TEST(SpeakerSamples, SampleKCoversItsOwnTimeAtAnyRate) {
  for (const std::uint32_t rate : {8000u, 44100u, 48000u}) {
    const Played played = play({{440, second / 2, second / 2}}, rate);
    EXPECT_EQ(played.samples.size(), pc::timer_clocks_at(played.ends) * rate / pc::timer_clock_hz) << rate;
    EXPECT_NEAR(static_cast<double>(crossings(played.samples).rising.size()), 220, 1) << rate;
  }
}

TEST(SpeakerSamples, AnUnheardSpeakerKeepsOnlyItsState) {
  pc::Machine machine;
  for (int i = 0; i < 1000; ++i) machine.out(pc::port_system_control, static_cast<std::uint8_t>(i & 2));
  EXPECT_EQ(machine.speaker().changes().size(), 1u);
  machine.speaker().listen(machine.now());
  for (int i = 0; i < 1000; ++i) machine.out(pc::port_system_control, static_cast<std::uint8_t>(i & 2));
  pc::SpeakerSamples samples(48000);
  std::vector<std::int16_t> out;
  samples.take(machine.speaker(), machine.now(), out);
  EXPECT_EQ(machine.speaker().changes().size(), 1u) << "the changes taken are forgotten";
  EXPECT_TRUE(samples.sounded()) << "a program moving the cone itself through bit 1 is heard";
}

TEST(SpeakerSamples, TheCouplingLetsAHeldConeDieAwayAndATonePass) {
  constexpr std::uint32_t rate = 48000;
  pc::Machine machine;
  machine.speaker().listen(0);
  pc::SpeakerSamples samples(rate);
  std::vector<std::int16_t> out;
  machine.out(pc::port_timer_mode, 0xB6);
  machine.out(pc::port_system_control, 0x02);  // OUT high with the gate low: the cone held out
  machine.advance(second);
  samples.take(machine.speaker(), machine.now(), out);
  EXPECT_GT(out[1], pc::SpeakerSamples::full_level * 9 / 10) << "the click as it goes out";
  EXPECT_LT(std::abs(out.back()), pc::SpeakerSamples::full_level / 100) << "a second later, nothing";

  out.clear();
  machine.out(pc::port_timer_channel_2, 0x98);  // 440 Hz
  machine.out(pc::port_timer_channel_2, 0x0A);
  machine.out(pc::port_system_control, 0x03);
  machine.advance(second);
  samples.take(machine.speaker(), machine.now(), out);
  const auto [low, high] = std::minmax_element(out.end() - rate / 10, out.end());
  EXPECT_NEAR(*high, pc::SpeakerSamples::full_level / 2, pc::SpeakerSamples::full_level / 20);
  EXPECT_NEAR(*low, -pc::SpeakerSamples::full_level / 2, pc::SpeakerSamples::full_level / 20);
}

TEST(SpeakerSamples, ASilentRunIsSilence) {
  pc::Machine machine;
  machine.speaker().listen(0);
  pc::SpeakerSamples samples(48000);
  std::vector<std::int16_t> out;
  machine.out(pc::port_timer_mode, 0xB6);
  machine.out(pc::port_system_control, 0x01);  // the gate without the enable: the timer runs unheard
  machine.advance(second);
  samples.take(machine.speaker(), machine.now(), out);
  EXPECT_FALSE(samples.sounded());
  EXPECT_EQ(out.size(), 48000u);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
