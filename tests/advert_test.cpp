#include "advert/advert.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/palette_fade.h"
#include "program_run.h"

namespace {

using testing_support::row_text;
using testing_support::run_with_keys;

std::string shown(const common::ScreenText& t) {
  return {reinterpret_cast<const char*>(t.shown().data()), t.shown().size()};
}

TEST(Advert, RedirectedStdoutGetsBothScreensThenTheCredit) {
  const auto run = run_with_keys(advert::program, " x", /*redirect_stdout=*/true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stdout_bytes, shown(advert::screen_1) + shown(advert::screen_2) +
                                  "Coded by Dorran V. Quillet (Quarn)\r\n\xF0 Brimvale Software \xF0");
}

TEST(Advert, ScreensOpenByClearingToBlack) {
  for (const auto* s : {&advert::screen_1, &advert::screen_2}) {
    EXPECT_EQ(shown(*s).substr(0, 9), "\x1b[40m\x1b[2J");
  }
}

TEST(Advert, CreditEndsWithoutALineBreak) {
  const auto run = run_with_keys(advert::program, "ab");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(row_text(run.final_video, 0, 0, 34), "Coded by Dorran V. Quillet (Quarn)");
  EXPECT_EQ(row_text(run.final_video, 1, 0, 21), "\xF0 Brimvale Software \xF0");
  EXPECT_EQ(run.final_video.cursor.row, 1);
  EXPECT_EQ(run.final_video.cursor.column, 21);
}

// Watches every retrace between the two key waits: what the page shows and how its colours stand.
class RetraceRecorder : public pc::Host {
 public:
  struct Frame {
    pc::Video video;
    bool black = true;             // all 16 text colours black
    bool standard_colours = true;  // all 16 as a text mode set loads them
  };
  std::vector<Frame> frames;  // from the first wait to the second
  std::vector<pc::Video> waits;
  std::vector<bool> standard_at_wait;
  std::string keys;

  void retrace(pc::Machine& m) override {
    if (waits.size() == 1) frames.push_back(frame_of(m));
  }
  void await_key(pc::Machine& m) override {
    waits.push_back(m.video());
    standard_at_wait.push_back(frame_of(m).standard_colours);
    if (keys.empty()) throw pc::ProgramEnd{pc::end_of_input_status};
    m.keyboard().push(pc::plain_key(static_cast<std::uint8_t>(keys.front())));
    keys.erase(0, 1);
  }

 private:
  static Frame frame_of(const pc::Machine& m) {
    static const pc::Machine reference;  // its DAC holds the standard text colours
    Frame f{m.video()};
    for (std::uint8_t c = 0; c < 16; ++c) {
      if (m.text_colour(c) != pc::Rgb6{}) f.black = false;
      if (m.text_colour(c) != reference.text_colour(c)) f.standard_colours = false;
    }
    return f;
  }
};

TEST(Advert, ScreenTwoIsDrawnInTheDarkAndFadedUpToTheSavedColours) {
  RetraceRecorder host;
  host.keys = "  ";
  pc::Machine m(&host);
  ASSERT_EQ(common::run_program(m, advert::program), 0);
  ASSERT_EQ(host.waits.size(), 2u);
  const auto& screen1 = host.waits[0].text_page;
  const auto& screen2 = host.waits[1].text_page;
  ASSERT_NE(screen1, screen2);
  EXPECT_TRUE(host.standard_at_wait[0]);
  EXPECT_TRUE(host.standard_at_wait[1]) << "after the fade-in the colours equal those saved at start";

  ASSERT_FALSE(host.frames.empty());
  bool went_black = false;
  for (std::size_t i = 0; i < host.frames.size(); ++i) {
    const auto& f = host.frames[i];
    SCOPED_TRACE(i);
    went_black = went_black || f.black;
    if (!went_black) {
      EXPECT_EQ(f.video.text_page, screen1) << "screen 1 stays until the colours are black";
    } else if (f.video.text_page != screen2) {
      EXPECT_TRUE(f.black) << "screen 2 is drawn while every colour is black";
    }
    if (f.video.text_page == screen2 && f.standard_colours) {
      // Full colour only at the end of the fade-in: from here on nothing changes.
      for (std::size_t k = i; k < host.frames.size(); ++k) EXPECT_TRUE(host.frames[k].standard_colours);
      break;
    }
  }
  EXPECT_TRUE(went_black);
  // The fade-in steps through the colours: several frames between black and full colour.
  const auto partial = std::count_if(host.frames.begin(), host.frames.end(), [&](auto& f) {
    return f.video.text_page == screen2 && !f.black && !f.standard_colours;
  });
  EXPECT_GE(partial, 10);
}

TEST(Advert, ExtendedKeyOnScreenOneAlsoLeavesScreenTwo) {
  const auto run = run_with_keys(advert::program, std::string("\0\x50", 2), /*redirect_stdout=*/true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.waits.size(), 1u);  // the scan code satisfied the second wait
}

// The advert's fades once paused between steps, as the intro's do.
TEST(Advert, TheAdvertsFadesRunWithNoPause) {
  // Between its two key waits the advert does two fades and prints screen 2, and nothing else.
  struct Timing : pc::Host {
    std::vector<pc::timing::Nanoseconds> waits;
    void await_key(pc::Machine& m) override {
      waits.push_back(m.now());
      m.keyboard().push(pc::plain_key(' '));
    }
  } host;
  pc::Machine m(&host);
  ASSERT_EQ(common::run_program(m, advert::program), 0);
  ASSERT_EQ(host.waits.size(), 2u);
  const pc::timing::Nanoseconds fade = common::fade_steps * 256 * 8 * pc::timing::port_access;
  EXPECT_EQ(host.waits[1] - host.waits[0],
            2 * fade + advert::screen_2.shown().size() * pc::timing::console_byte);
}

}  // namespace
