/*
 * Checks palette fades on a simulated machine: single component decisions, single steps over the
 * whole palette, and complete fades with their cost in simulated time. The fade routines take no
 * machine argument, so they are called inside a program run that binds them to one. Their results
 * are then read straight from that machine's palette registers, which keeps the check independent
 * of the port reads under test.
 */
#include "common/palette_fade.h"

#include <gtest/gtest.h>

#include "common/platform.h"
#include "pc/machine.h"

namespace {

using common::Palette;

// Runs `body` with the platform routines bound to `m`.
template <typename Body>
void on(pc::Machine& m, Body body) {
  // ASSERT_EQ returns from this function only, so a program that ends with another status fails
  // the test but does not stop the caller's later lines.
  ASSERT_EQ(common::run_program(m, body), 0);
}

Palette dac_of(const pc::Machine& m) {
  Palette p{};
  for (std::size_t i = 0; i < 256; ++i) {
    const pc::Rgb6 c = m.dac().entry(i);
    p[3 * i] = c.r;
    p[3 * i + 1] = c.g;
    p[3 * i + 2] = c.b;
  }
  return p;
}

// 7 and 64 share no factor, so any 64 components in a row hold each value from 0 to 63 once;
// component 9 is 63 and component 10 wraps to 6.
Palette ramp_palette() {
  Palette p{};
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>((i * 7) % 64);
  return p;
}

TEST(PaletteFade, StepDecisions) {
  struct Row {
    int current, target, after_down, after_up;
  };
  // Fading up stops only on equality: 1 with target 0 goes to 2, and 20 with target 10 to 21, away
  // from the target.
  const Row rows[] = {{0, 0, 0, 0}, {1, 0, 0, 2}, {63, 63, 62, 63}, {10, 20, 9, 11}, {20, 10, 19, 21}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.current);
    EXPECT_EQ(common::fade_down(static_cast<std::uint8_t>(r.current)), r.after_down);
    EXPECT_EQ(common::fade_up(static_cast<std::uint8_t>(r.current), static_cast<std::uint8_t>(r.target)),
              r.after_up);
  }
}

TEST(PaletteFade, SaveReadsTheLoadedColoursThroughThePorts) {
  pc::Machine m;
  Palette saved{};
  on(m, [&] {
    common::set_video_mode(pc::mode_text);
    common::save_palette(saved);
  });
  EXPECT_EQ(saved, dac_of(m));
  EXPECT_EQ(saved[3 * 0x14], 42);  // brown's red
  EXPECT_EQ(saved[3 * 0x14 + 1], 21);
}

TEST(PaletteFade, FadeOfABlackPaletteWritesEveryEntryAndStaysBlack) {
  pc::Machine m;
  m.dac().load_block(0, Palette{});
  const auto start = m.now();
  on(m, [] { common::fade_to_black(0); });
  EXPECT_EQ(dac_of(m), Palette{});
  // Black entries cost as much as others: 64 steps of 256 entries at 8 port accesses each, 131,072
  // in all. The program run itself adds no time.
  EXPECT_EQ(m.now() - start, 64u * 256u * 8u * pc::timing::port_access);
}

TEST(PaletteFade, FullComponentReachesBlackExactlyAtStep63) {
  pc::Machine m;
  m.dac().set_entry(9, {63, 1, 32});
  on(m, [&] {
    for (int step = 1; step <= 64; ++step) {
      common::fade_to_black_step();
      const pc::Rgb6 c = m.dac().entry(9);
      // Each component drops by one a step and holds at 0, so red 63 needs 63 steps and blue 32 is
      // black from step 32 on.
      ASSERT_EQ(c.r, step <= 63 ? 63 - step : 0) << "step " << step;
      ASSERT_EQ(c.g, 0);
      ASSERT_EQ(c.b, step <= 32 ? 32 - step : 0);
    }
  });
}

TEST(PaletteFade, PauseIsABusyWaitAfterEachStep) {
  pc::Machine with_pause;
  pc::Machine without;
  on(with_pause, [] { common::fade_to_black(20000); });
  on(without, [] { common::fade_to_black(0); });
  // Subtracting the run without a pause cancels the port time. What remains is 64 pauses, so the
  // last step is followed by one too.
  EXPECT_EQ(with_pause.now() - without.now(), 64u * 20000u * pc::timing::busy_wait_iteration);
}

TEST(PaletteFade, FadeInAfterFadeToBlackLandsOnTheSavedColours) {
  pc::Machine m;
  const Palette target = ramp_palette();
  m.dac().load_block(0, target);
  Palette saved{};
  on(m, [&] {
    // The colours must be saved before the fade destroys them, and the fade in must start from
    // black, since it only counts upwards.
    common::save_palette(saved);
    common::fade_to_black(0);
    ASSERT_EQ(dac_of(m), Palette{});
    // Dimmer colours arrive first and then stay.
    for (int step = 1; step <= 64; ++step) {
      common::fade_in_step(saved);
      const Palette now = dac_of(m);
      for (std::size_t i = 0; i < now.size(); ++i) {
        // A component with target 7 shows 1 to 7 over the first seven steps and then stays; one
        // with target 63 arrives at step 63, so step 64 changes nothing.
        ASSERT_EQ(now[i], std::min<int>(step, saved[i])) << "component " << i << " step " << step;
      }
    }
  });
  EXPECT_EQ(saved, target);
  EXPECT_EQ(dac_of(m), target);
}

TEST(PaletteFade, ComponentAboveItsTargetWrapsThroughZeroInTheSixBitRegister) {
  pc::Machine m;
  m.dac().set_entry(3, {20, 63, 0});
  Palette target{};
  target[9] = 10;  // entry 3: R 10, G 0, B 0
  std::vector<int> reds;
  on(m, [&] {
    for (int step = 0; step < 64; ++step) {
      common::fade_in_step(target);
      reds.push_back(m.dac().entry(3).r);
    }
  });
  // Index 42 is the state after 43 steps. Red takes 43 raises to 63, one to wrap and ten more to
  // its target, 54 in all; even a component just one above its target needs only 63, so 64 steps
  // are enough.
  EXPECT_EQ(reds[42], 63);  // 20 raised 43 times
  EXPECT_EQ(reds[43], 0);   // 64 kept in 6 bits
  EXPECT_EQ(reds[53], 10);  // arrived, and stays
  EXPECT_EQ(reds[63], 10);
  EXPECT_EQ(m.dac().entry(3).g, 0);  // 63 -> 0 on the first step
}

// fade_in once stopped when every colour had arrived; it takes its 64 steps whatever the colours.
TEST(PaletteFade, FadeInTakesExactly64Steps) {
  pc::Machine m;
  common::Palette target{};
  target[0] = 1;  // arrives at the first step
  pc::timing::Nanoseconds took = 0;
  common::run_program(m, [&] {
    // With all entries black, the whole palette matches its target after one step, which is where
    // a fade that stopped early would take less time.
    for (unsigned i = 0; i < 256; ++i) m.dac().set_entry(i, {});
    const auto start = m.now();
    common::fade_in(target);
    took = m.now() - start;
  });
  EXPECT_EQ(took, 64u * 256 * 8 * pc::timing::port_access);
  EXPECT_EQ(m.dac().entry(0), (pc::Rgb6{1, 0, 0}));
}

}  // namespace
