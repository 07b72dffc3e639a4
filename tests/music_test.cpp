// ANSI music read into notes, and played by the player on the PC's speaker as a piece arrives.
#include "art/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Expected {
  double hertz;
  std::uint32_t sounded, silent;  // microseconds
};

// The period's music language, one string a row, each note's pitch and timing as the BBS terminals
// played it (octave 3 begins at middle C; the default tempo 120, length 4, octave 4, style normal:
// seven eighths sounded).
TEST(AnsiMusic, StringsReadAsThePeriodsMusicLanguage) {
  struct Case {
    const char* text;
    std::vector<Expected> notes;
  };
  const Case cases[] = {
      {"C", {{523.25, 437500, 62500}}},                                  // octave 4's C, a quarter
      {"O3A", {{440.00, 437500, 62500}}},                                // A above middle C
      {"T240L8O2C#", {{138.59, 109375, 15625}}},                         // sharp, faster, shorter
      {"O2D-", {{138.59, 437500, 62500}}},                               // flat: the same key
      {"O3C2.", {{261.63, 1312500, 187500}}},                            // dotted half
      {"MLO3C MSO3C", {{261.63, 500000, 0}, {261.63, 375000, 125000}}},  // legato, staccato
      {"O3C>C<<C", {{261.63, 437500, 62500}, {523.25, 437500, 62500}, {130.81, 437500, 62500}}},
      {"N46 N0 P2", {{440.00, 437500, 62500}, {0, 0, 500000}, {0, 0, 1000000}}},  // by number; rests
      {"MFL16 X? Z", {}},                                                         // nothing to play
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    art::MusicState state;
    const art::Tune tune = art::read_music(c.text, state);
    ASSERT_EQ(tune.notes.size(), c.notes.size());
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_NEAR(tune.notes[i].hertz, c.notes[i].hertz, 0.01) << i;
      EXPECT_EQ(tune.notes[i].sounded, c.notes[i].sounded) << i;
      EXPECT_EQ(tune.notes[i].silent, c.notes[i].silent) << i;
    }
  }
  // What the state holds carries to the next string, as a terminal's player kept it.
  art::MusicState state;
  EXPECT_FALSE(art::read_music("MFT60O2", state).background);
  const art::Tune next = art::read_music("MBC", state);
  EXPECT_TRUE(next.background);
  ASSERT_EQ(next.notes.size(), 1u);
  EXPECT_NEAR(next.notes[0].hertz, 130.81, 0.01);
  EXPECT_EQ(next.notes[0].sounded + next.notes[0].silent, 1'000'000u);  // a quarter at 60
}

}  // namespace
