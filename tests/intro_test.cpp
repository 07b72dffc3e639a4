#include "intro/intro.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "program_run.h"

namespace {

using testing_support::attr_at;
using testing_support::row_text;
using testing_support::run_with_keys;

constexpr int width = pc::graphics_width;
constexpr int height = pc::graphics_height;
constexpr std::uint8_t before = 0;  // what the frame buffer shows before a wipe

// A pixel block where no pixel holds `before` and neighbouring rows and columns differ, so a byte copied
// to the wrong place or not at all shows.
const std::array<std::uint8_t, pc::frame_buffer_bytes>& test_pixels() {
  static const auto pixels = [] {
    std::array<std::uint8_t, pc::frame_buffer_bytes> p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(1 + i % 251);
    return p;
  }();
  return pixels;
}

// Every pixel of the frame buffer is the test pixels' where `drawn` says so and still `before` elsewhere;
// the first five that are not are named.
void expect_drawn(const std::array<std::uint8_t, pc::frame_buffer_bytes>& fb,
                  const std::function<bool(int x, int y)>& drawn) {
  const auto& pixels = test_pixels();
  int wrong = 0;
  for (int y = 0; y < height && wrong < 5; ++y) {
    for (int x = 0; x < width && wrong < 5; ++x) {
      const bool is_drawn = drawn(x, y);
      const std::size_t at = static_cast<std::size_t>(y * width + x);
      const std::uint8_t expected = is_drawn ? pixels[at] : before;
      if (fb[at] != expected) {
        ++wrong;
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{fb[at]} << ", expected "
                      << int{expected} << (is_drawn ? " (drawn)" : " (not yet drawn)");
      }
    }
  }
}

std::array<std::uint8_t, 768> dac_of(const pc::Machine& m) {
  std::array<std::uint8_t, 768> rgb{};
  for (unsigned i = 0; i < 256; ++i) {
    const pc::Rgb6 c = m.dac().entry(i);
    rgb[3 * i] = c.r;
    rgb[3 * i + 1] = c.g;
    rgb[3 * i + 2] = c.b;
  }
  return rgb;
}

TEST(IntroWipes, AfterEachStepCountExactlyTheNamedRowsOrColumnsAreDrawn) {
  // After n steps: even lines below 2n are drawn from the first edge, odd lines from
  // `odd_from` on from the far edge; every other line still shows what was there.
  struct Case {
    bool rows;
    int steps;
    int even_below;
    int odd_from;
  };
  const Case cases[] = {
      {true, 0, 0, 200},    {true, 1, 2, 199},     {true, 50, 100, 101},  // even 0-98, odd 101-199
      {true, 99, 198, 3},   {true, 100, 200, 1},   {false, 0, 0, 320},
      {false, 1, 2, 319},   {false, 80, 160, 161},  // even 0-158, odd 161-319
      {false, 159, 318, 3}, {false, 160, 320, 1},
  };
  const auto& pixels = test_pixels();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.rows ? "rows" : "columns") + " after " + std::to_string(k.steps) + " steps");
    pc::Machine m;
    common::run_program(m, [&] {
      common::set_video_mode(pc::mode_graphics);
      for (int s = 0; s < k.steps; ++s) {
        if (k.rows) {
          intro::wipe_rows_step(pixels, s);
        } else {
          intro::wipe_columns_step(pixels, s);
        }
      }
    });
    expect_drawn(m.video().frame_buffer, [&](int x, int y) {
      const int line = k.rows ? y : x;
      return line % 2 == 0 ? line < k.even_below : line >= k.odd_from;
    });
  }
}

// Inside a step: the two rows (or the two pixels of a row) in their order, a row as two-byte moves, the
// pause after the copies. The clock is set so that a retrace falls inside the move that completes
// `moves` of them, and what that retrace shows is checked; whole steps alone showed none of this.
TEST(IntroWipes, InsideAStepTheMovesComeInOrderAndThePauseAfterThem) {
  struct Case {
    bool rows;
    int step;
    int moves;
    int first_drawn;   // bytes of row 2i, or rows of column 2j, drawn
    int second_drawn;  // of row 199-2i, or of column 319-2j
  };
  const Case cases[] = {
      {true, 10, 1, 2, 0}, {true, 10, 160, 320, 0}, {true, 10, 161, 320, 2}, {true, 10, 320, 320, 320},
      {false, 5, 1, 1, 0}, {false, 5, 2, 1, 1},     {false, 5, 3, 2, 1},     {false, 5, 400, 200, 200},
  };
  const auto& pixels = test_pixels();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.rows ? "rows" : "columns") + " step " + std::to_string(k.step) + " after " +
                 std::to_string(k.moves) + " moves");
    struct Watch : pc::Host {
      bool armed = false;
      std::optional<std::array<std::uint8_t, pc::frame_buffer_bytes>> seen;
      void retrace(pc::Machine& m) override {
        if (armed && !seen) seen = m.video().frame_buffer;
      }
      void await_key(pc::Machine&) override {}
    } host;
    pc::Machine m(&host);
    common::run_program(m, [&] {
      common::set_video_mode(pc::mode_graphics);
      const pc::timing::Nanoseconds move = (k.rows ? 2 : 1) * pc::timing::video_store;
      const pc::timing::Nanoseconds lead = k.moves * move - move / 2;
      pc::timing::Nanoseconds next = (m.retraces() + 1) * pc::timing::retrace_period;
      if (next - m.now() <= lead) next += pc::timing::retrace_period;
      m.advance(next - m.now() - lead);
      host.armed = true;
      if (k.rows) {
        intro::wipe_rows_step(pixels, k.step);
      } else {
        intro::wipe_columns_step(pixels, k.step);
      }
    });
    ASSERT_TRUE(host.seen.has_value());
    expect_drawn(*host.seen, [&](int x, int y) {
      const int line = k.rows ? y : x;
      const int along = k.rows ? x : y;
      const int first = 2 * k.step;
      const int second = (k.rows ? height : width) - 1 - 2 * k.step;
      return (line == first && along < k.first_drawn) || (line == second && along < k.second_drawn);
    });
  }
}

TEST(IntroWipes, AWholeWipeCopiesThePixelBlockAtThePaceOfItsPausesAndLeavesThePalette) {
  struct Case {
    const char* name;
    void (*wipe)(intro::Pixels);
    pc::timing::Nanoseconds takes;  // the pauses, and a store for every byte
  };
  constexpr auto pause = pc::timing::busy_wait_iteration;
  constexpr auto store = pc::timing::video_store;
  const Case cases[] = {
      {"rows", intro::wipe_rows, 100 * (8000 * pause + 640 * store)},
      {"columns", intro::wipe_columns, 160 * (4000 * pause + 400 * store)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    pc::Machine m;
    std::array<std::uint8_t, 768> palette{};
    pc::timing::Nanoseconds started = 0;
    common::run_program(m, [&] {
      common::set_video_mode(pc::mode_graphics);
      palette = dac_of(m);
      started = m.now();
      k.wipe(test_pixels());
    });
    EXPECT_EQ(m.video().frame_buffer, test_pixels());
    EXPECT_EQ(m.now() - started, k.takes);
    EXPECT_EQ(dac_of(m), palette);
  }
}

// Watches the program at every retrace and key wait, and puts a key into the keyboard buffer at the
// first retrace where `press_when` holds.
class IntroWatcher : public pc::Host {
 public:
  struct Frame {
    std::size_t waits = 0;  // key waits that reached the host before this retrace
    std::uint8_t mode = 0;
    std::array<std::uint8_t, pc::frame_buffer_bytes> frame_buffer{};
    std::array<std::uint8_t, 768> dac{};
  };
  std::vector<Frame> frames;
  std::vector<Frame> waits;
  std::string keys;  // given one at a time at the waits
  std::function<bool(const pc::Machine&)> press_when;
  pc::Keystroke press = pc::plain_key(' ');

  void retrace(pc::Machine& m) override {
    frames.push_back(frame_of(m));
    if (press_when && press_when(m)) {
      m.keyboard().push(press);
      press_when = nullptr;
    }
  }
  void await_key(pc::Machine& m) override {
    waits.push_back(frame_of(m));
    if (keys.empty()) throw pc::ProgramEnd{pc::end_of_input_status};
    m.keyboard().push(pc::plain_key(static_cast<std::uint8_t>(keys.front())));
    keys.erase(0, 1);
  }

 private:
  Frame frame_of(const pc::Machine& m) const {
    return {waits.size(), m.video().mode, m.video().frame_buffer, dac_of(m)};
  }
};

TEST(Intro, ShowsAThenAInBsColoursThenBThenFadesToBlackAndLeavesTheCredit) {
  ASSERT_NE(intro::picture_a.palette, intro::picture_b.palette) << "the palette change would not show";
  IntroWatcher host;
  host.keys = "  ";
  pc::Machine m(&host);
  ASSERT_EQ(common::run_program(m, intro::program), 0);

  ASSERT_EQ(host.waits.size(), 2u);
  EXPECT_EQ(host.waits[0].mode, pc::mode_graphics);
  EXPECT_EQ(host.waits[0].frame_buffer, intro::picture_a.pixels);
  EXPECT_EQ(host.waits[0].dac, intro::picture_a.palette);
  EXPECT_EQ(host.waits[1].frame_buffer, intro::picture_b.pixels);
  EXPECT_EQ(host.waits[1].dac, intro::picture_b.palette);

  // Picture A comes up on the black screen: while it is wiped in, every row shows A's, or black, or
  // (a retrace in the middle of a row's moves) A's up to a point and black after it.
  for (const auto& f : host.frames) {
    if (f.waits != 0 || f.mode != pc::mode_graphics) continue;
    for (int y = 0; y < height; ++y) {
      const auto at = static_cast<std::ptrdiff_t>(y * width);
      const auto row = f.frame_buffer.begin() + at;
      const auto copied = std::mismatch(row, row + width, intro::picture_a.pixels.begin() + at).first;
      ASSERT_TRUE(std::all_of(copied, row + width, [](std::uint8_t p) { return p == 0; })) << "row " << y;
    }
  }

  // Right after the first key, A is still on screen (its middle column is the last that B's wipe
  // reaches) while B's colours are loaded.
  const auto after_key =
      std::find_if(host.frames.begin(), host.frames.end(), [](auto& f) { return f.waits == 1; });
  ASSERT_NE(after_key, host.frames.end());
  EXPECT_EQ(after_key->dac, intro::picture_b.palette);
  for (int y = 0; y < height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y * width + width / 2);
    ASSERT_EQ(after_key->frame_buffer[at], intro::picture_a.pixels[at]) << "row " << y;
  }

  // The fade: B's colours step down to black, many visible steps, all of them while B is on screen.
  std::set<std::array<std::uint8_t, 768>> fade_steps;
  const IntroWatcher::Frame* last_graphics = nullptr;
  for (const auto& f : host.frames) {
    if (f.waits != 2 || f.mode != pc::mode_graphics) continue;
    EXPECT_EQ(f.frame_buffer, intro::picture_b.pixels);
    fade_steps.insert(f.dac);
    last_graphics = &f;
  }
  EXPECT_GE(fade_steps.size(), 60u);
  ASSERT_NE(last_graphics, nullptr);
  EXPECT_EQ(last_graphics->dac, (std::array<std::uint8_t, 768>{})) << "black before the text mode returns";

  const pc::Video& v = m.video();
  EXPECT_EQ(v.mode, pc::mode_text);
  EXPECT_EQ(row_text(v, 0, 0, 16), "Coded by: Quarn ");
  EXPECT_EQ(row_text(v, 1, 0, 4), "VKQ ");
  for (int c = 0; c < 3; ++c) EXPECT_EQ(attr_at(v, 1, c), 0x87) << "the group's name blinks";
  EXPECT_EQ(attr_at(v, 1, 3), 0x07);
  EXPECT_EQ(v.cursor.row, 2);
  EXPECT_EQ(v.cursor.column, 0);
}

TEST(Intro, KeysPressedDuringAWipeWaitAndOnePressedDuringTheFadeIsLeftUnread) {
  const auto wiping_a = [](const pc::Machine& m) {
    const auto& fb = m.video().frame_buffer;
    return m.video().mode == pc::mode_graphics && dac_of(m) == intro::picture_a.palette &&
           fb[0] == intro::picture_a.pixels[0] && fb != intro::picture_a.pixels;
  };
  const auto wiping_b = [](const pc::Machine& m) {
    return m.video().mode == pc::mode_graphics && dac_of(m) == intro::picture_b.palette &&
           m.video().frame_buffer != intro::picture_b.pixels;
  };
  const auto fading = [](const pc::Machine& m) {
    return m.video().mode == pc::mode_graphics && m.video().frame_buffer == intro::picture_b.pixels &&
           dac_of(m) != intro::picture_b.palette;
  };
  struct Case {
    const char* what;
    std::function<bool(const pc::Machine&)> when;
    pc::Keystroke key;
    std::string keys_at_waits;
    std::size_t waits;  // that found the keyboard buffer empty
    bool left_in_buffer;
  };
  const Case cases[] = {
      {"a key during A's wipe ends A's hold as the wipe ends", wiping_a, pc::plain_key(' '), " ", 1, false},
      {"an extended key during A's wipe ends both holds", wiping_a, pc::extended_key(0x50), "", 0, false},
      {"a key during B's wipe ends B's hold", wiping_b, pc::plain_key('x'), " ", 1, false},
      {"a key during the fade is never read", fading, pc::plain_key('x'), "  ", 2, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    IntroWatcher host;
    host.keys = k.keys_at_waits;
    host.press_when = k.when;
    host.press = k.key;
    pc::Machine m(&host);
    EXPECT_EQ(common::run_program(m, intro::program), 0);
    EXPECT_EQ(host.press_when, nullptr) << "the moment to press never came";
    EXPECT_EQ(host.waits.size(), k.waits);
    EXPECT_EQ(!m.keyboard().empty(), k.left_in_buffer);
  }
}

TEST(Intro, WithRedirectedStreamsPrintsOnlyItsCreditAndTheEndOfKeysEndsIt) {
  struct Case {
    std::string keys;
    int status;
    std::string printed;
  };
  const std::string credit = "Coded by: Quarn\r\n\x1b[5mVKQ\x1b[0m\r\n";
  const Case cases[] = {
      {"  ", 0, credit},
      {std::string("\0\x48", 2), 0, credit},  // an extended key leaves both pictures
      {"", pc::end_of_input_status, ""},
      {" ", pc::end_of_input_status, ""},
      {"\x03", pc::break_status, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::PrintToString(k.keys));
    const auto run = run_with_keys(intro::program, k.keys, /*redirect_stdout=*/true);
    EXPECT_EQ(run.status, k.status);
    EXPECT_EQ(run.stdout_bytes, k.printed);
  }

  // And the program itself, keys from a file and its output to one.
  const auto dir = std::filesystem::temp_directory_path() / ("intro_run_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "keys", std::ios::binary) << "\r\x1b";
  const std::string command = std::string("'") + PRESENTER_INTRO + "' < '" + (dir / "keys").string() +
                              "' > '" + (dir / "shown").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream shown(dir / "shown", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shown), {}), credit);
  std::filesystem::remove_all(dir);
}

}  // namespace
