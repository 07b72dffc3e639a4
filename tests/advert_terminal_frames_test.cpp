// The advert's fades as a terminal sees them: the frames the terminal display sends step through the
// colours on the way down to black and on the way back up.
#include <gtest/gtest.h>

#include <algorithm>

#include "advert/advert.h"
#include "common/platform.h"
#include "hosts/terminal/display.h"

namespace {

using hosts::terminal::Display;
using hosts::terminal::TermColour;

// Draws every retrace into a terminal display, as the terminal host does, and keeps the colours the
// terminal was told for each cell after each frame.
class FrameRecorder : public pc::Host {
 public:
  Display display{{}, {}};
  std::vector<std::vector<hosts::terminal::ShownCell>> shown;  // after each frame that sent bytes
  std::vector<std::size_t> frames_at_wait;

  void retrace(pc::Machine& m) override { draw(m); }
  void await_key(pc::Machine& m) override {
    draw(m);
    frames_at_wait.push_back(shown.size());
    m.keyboard().push(pc::plain_key(' '));
  }

 private:
  void draw(const pc::Machine& m) {
    std::string out;
    display.frame(m, out);
    if (!out.empty()) shown.push_back(display.shown());
  }
};

int brightness(TermColour c) {
  if (c.is_default() || c.is_indexed()) return -1;
  return static_cast<int>(((c.value >> 16) & 0xFF) + ((c.value >> 8) & 0xFF) + (c.value & 0xFF));
}

// The brightest foreground in a frame: the cell whose fade is easiest to follow.
std::size_t brightest_cell(const std::vector<hosts::terminal::ShownCell>& cells) {
  std::size_t best = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].glyph != U' ' && brightness(cells[i].foreground) > brightness(cells[best].foreground))
      best = i;
  }
  return best;
}

TEST(AdvertInATerminal, BothFadesStepThroughTheColours) {
  FrameRecorder host;
  pc::Machine m(&host);
  ASSERT_EQ(common::run_program(m, advert::program), 0);
  ASSERT_EQ(host.frames_at_wait.size(), 2u);
  const std::size_t first = host.frames_at_wait[0];
  const std::size_t second = host.frames_at_wait[1];
  ASSERT_GT(first, 0u);

  // Fade-out: follow screen 1's brightest cell from the first key until it is black.
  const std::size_t out_cell = brightest_cell(host.shown[first - 1]);
  std::vector<int> down;
  for (std::size_t f = first - 1; f < second; ++f) {
    const int b = brightness(host.shown[f][out_cell].foreground);
    if (down.empty() || b != down.back()) down.push_back(b);
    if (b == 0) break;
  }
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(down.back(), 0);
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend())) << "the colour only ever falls";
  EXPECT_GE(down.size(), 10u) << "a fade shows as many steps, not a cut to black";

  // Fade-in: follow screen 2's brightest cell back from black to its colour at the second wait.
  const std::size_t in_cell = brightest_cell(host.shown[second - 1]);
  std::vector<int> up;
  for (std::size_t f = first; f < second; ++f) {
    const auto& cell = host.shown[f][in_cell];
    if (cell.glyph != host.shown[second - 1][in_cell].glyph) continue;  // screen 2 not drawn there yet
    const int b = brightness(cell.foreground);
    if (up.empty() || b != up.back()) up.push_back(b);
  }
  ASSERT_FALSE(up.empty());
  EXPECT_EQ(up.front(), 0) << "screen 2 first shows black";
  EXPECT_EQ(up.back(), brightness(host.shown[second - 1][in_cell].foreground));
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end())) << "the colour only ever rises";
  EXPECT_GE(up.size(), 10u);
}

}  // namespace
