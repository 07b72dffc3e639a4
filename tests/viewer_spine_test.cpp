/*
 * Runs the viewer on scripted key bytes and checks the screens kept at its key waits, the final
 * screen, the exit status and the redirected output. A screen is captured before its key is read,
 * so a key's effect shows in the next one. Most tests go through `run_with_keys`; the last sets up
 * its own machine and host because it must write to the text page during a wait.
 */
#include <gtest/gtest.h>

#include "program_run.h"
#include "viewer/viewer.h"

namespace {

using testing_support::attr_at;
using testing_support::row_text;
using testing_support::run_with_keys;

// Redirected output carries the escape sequences as they are; on the screen they become attributes
// instead.
const std::string exit_text_bytes =
    "Coded by : Dorran V. Quillet (Quarn)\r\n\xF0 Brimvale Software \xF0\r\n\r\nAll Ansi by: "
    "\x1b[5mVKQ\x1b[0m\r\n";

TEST(ViewerSpine, EscapeAsFirstKeyPrintsTheCreditOnAFreshScreenAndExitsZero) {
  const auto run = run_with_keys(viewer::program, "\x1b");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_FALSE(run.waits[0].video.cursor.visible());
  EXPECT_EQ(row_text(run.waits[0].video, 12, 32, 51), "Press\xC4<ESC>\xC4to\xC4quit");

  const pc::Video& v = run.final_video;
  EXPECT_EQ(row_text(v, 0, 0, 36), "Coded by : Dorran V. Quillet (Quarn)");
  EXPECT_EQ(row_text(v, 1, 0, 21), "\xF0 Brimvale Software \xF0");
  EXPECT_EQ(row_text(v, 3, 0, 16), "All Ansi by: VKQ");
  // Column 13 is the first letter after "All Ansi by: "; 0x87 is the normal 0x07 with bit 7 set.
  EXPECT_EQ(attr_at(v, 3, 13), 0x87);  // the group name blinks
  EXPECT_EQ(attr_at(v, 3, 0), 0x07);
  // The credit has four line ends, so from row 0 the cursor comes to row 4.
  EXPECT_EQ(v.cursor.row, 4);
  EXPECT_EQ(v.cursor.column, 0);
  EXPECT_TRUE(v.cursor.visible());
}

TEST(ViewerSpine, RedirectedStdoutGetsExactlyTheCreditBytes) {
  // Letters, Space, Backspace, digits, then Page Up, Home and F1 before the Escape: all ignored.
  const std::string ignored = std::string("aZ 7\x08") + std::string("\0\x49\0\x47\0\x3B", 6);
  for (const std::string& before : {std::string(), ignored}) {
    const auto run = run_with_keys(viewer::program, before + "\x1b", /*redirect_stdout=*/true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stdout_bytes, exit_text_bytes);
  }
}

TEST(ViewerSpine, IgnoredKeysLeaveTheMenuUntouched) {
  // The length is given because the literal holds zero bytes, each the first half of an extended
  // key, and would otherwise end at the first.
  const std::string keys = std::string("q 9\x08\t") + std::string("\0\x49\0\x47\0\x3B\0\x86", 8) + "\x1b";
  const auto run = run_with_keys(viewer::program, keys);
  ASSERT_GE(run.waits.size(), 2u);
  for (const auto& w : run.waits) EXPECT_EQ(w.video.text_page, run.waits[0].video.text_page);
}

TEST(ViewerSpine, EndOfInputEndsAtOnceWithoutTheCredit) {
  // The last case is a lone zero byte: input that ends between the two halves of an extended key.
  for (const std::string& keys : {std::string(), std::string("ab"), std::string(1, '\0')}) {
    const auto run = run_with_keys(viewer::program, keys, /*redirect_stdout=*/true);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.stdout_bytes.empty());
  }
}

TEST(ViewerSpine, BreakKeyEndsWith130AndLeavesTheCursorHidden) {
  // The Escape after Ctrl-C would print the credit if it were still read; 130 is the usual 128
  // plus the interrupt signal's number, 2.
  const auto run = run_with_keys(viewer::program, "a\x03\x1b", /*redirect_stdout=*/true);
  EXPECT_EQ(run.status, 130);
  EXPECT_TRUE(run.stdout_bytes.empty());
  EXPECT_FALSE(run.final_video.cursor.visible());
}

TEST(ViewerSpine, EnterRedrawsTheWholeMenu) {
  // Scribble on the page while the menu waits; Enter on a header must bring the background back.
  pc::Machine machine;
  hosts::BytesKeySource keys(std::string("\0\x48\0\x48\r\x1b", 6));
  hosts::HeadlessHost host(keys);
  std::vector<pc::Video> seen;
  host.on_wait([&](pc::Machine& m) {
    seen.push_back(m.video());
    // Written once, after the snapshot, so the first screen kept is still the untouched menu.
    if (seen.size() == 1) m.video().text_page[0] = 'X';
  });
  machine.attach(&host);
  EXPECT_EQ(common::run_program(machine, viewer::program), 0);
  ASSERT_EQ(seen.size(), 4u);  // one wait a key: Up, Up, Enter, Escape
  // The mark outlives both Ups, so it is the Enter that clears it.
  EXPECT_EQ(seen[2].text_page[0], 'X');
  EXPECT_EQ(seen[3].text_page[0], viewer::menu_screen[0]);
}

}  // namespace
