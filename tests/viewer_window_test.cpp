/*
 * Runs the viewer on scripted keys and holds its screen, bar and scroll position against a menu
 * page built from the stored background and catalogue. The scripts end with Escape so that the
 * program returns, and the page checks use the screen of the last wait, before that Escape is
 * taken. The viewer keeps its window in globals that outlive a run: tests read them afterwards,
 * and one checks that a new run resets them.
 */
#include <gtest/gtest.h>

#include "program_run.h"
#include "viewer/viewer.h"

namespace {

using testing_support::attr_at;
using testing_support::run_with_keys;

// The length is given because the first byte is NUL: built from the bare literal, the string would
// end there and be empty.
const std::string up("\0\x48", 2);
const std::string down("\0\x50", 2);

std::string times(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

// The menu as it must look with the window at `top` and the bar on window row `cursor`: the background
// as stored, seven catalogue rows in red on grey over columns 17-64 of rows 13-19, and the bar's
// attribute on columns 17-63 of its row.
// The 80x25 page the text mode shows.
std::array<std::uint8_t, pc::text_page_bytes> shown_page(const pc::Video& v) {
  std::array<std::uint8_t, pc::text_page_bytes> page{};
  std::copy_n(v.text_page.begin(), page.size(), page.begin());
  return page;
}

std::array<std::uint8_t, pc::text_page_bytes> menu_page(std::uint16_t top, std::uint16_t cursor) {
  std::array<std::uint8_t, pc::text_page_bytes> page{};
  std::copy(viewer::menu_screen.begin(), viewer::menu_screen.end(), page.begin());
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 48; ++c) {
      page[pc::cell_offset(13 + r, 17 + c)] = viewer::catalogue[top + r][c];
      page[pc::cell_offset(13 + r, 17 + c) + 1] = 0x74;
    }
  }
  // This must follow the loop, which puts 0x74 under the bar too; column 64 is left as the loop
  // set it.
  for (int c = 17; c <= 63; ++c) page[pc::cell_offset(13 + cursor, c) + 1] = 0x0F;
  return page;
}

struct Walk {
  const char* what;
  std::string keys;
  std::uint16_t top;
  std::uint16_t cursor;
};

TEST(ViewerWindow, ArrowKeysMoveTheBarAndScrollOnlyAtTheWindowsEdges) {
  // The entry under the bar is top + cursor. From 0 and 2, 22 Downs spend four on reaching window
  // row 6 and 18 on scrolling, which gives 18 and 6. Ten Downs give 6 and 6; of seven Ups, six
  // climb to row 0 and the last scrolls back to 5.
  const Walk walks[] = {
      {"start: entries 0-6, the bar on entry 2", "", 0, 2},
      {"Up twice: the bar on header 0", times(up, 2), 0, 0},
      {"a third Up changes nothing", times(up, 3), 0, 0},
      {"Down four times: the last window row", times(down, 4), 0, 6},
      {"the fifth Down scrolls to entries 1-7, bar on header 7", times(down, 5), 1, 6},
      {"Down to the last entry", times(down, 22), 18, 6},
      {"Down on the last entry changes nothing", times(down, 23), 18, 6},
      {"the bar climbs the scrolled window", times(down, 5) + times(up, 6), 1, 0},
      {"Up on the first row scrolls back", times(down, 10) + times(up, 7), 5, 0},
      {"and stops at the top", times(down, 5) + times(up, 9), 0, 0},
  };
  for (const Walk& w : walks) {
    const auto run = run_with_keys(viewer::program, w.keys + "\x1b");
    ASSERT_EQ(run.status, 0) << w.what;
    const pc::Video& shown = run.waits.back().video;  // the wait for the Escape
    EXPECT_EQ(shown_page(shown), menu_page(w.top, w.cursor)) << w.what;
    EXPECT_EQ(viewer::list_window.top, w.top) << w.what;
    EXPECT_EQ(viewer::list_window.cursor, w.cursor) << w.what;
    EXPECT_EQ(viewer::list_window.highlight_row, 13 + w.cursor) << w.what;
  }
}

TEST(ViewerWindow, BarCoversColumns17To63WhileColumn64StaysRedOnGrey) {
  for (const std::string& keys : {std::string(), times(up, 2), times(down, 5)}) {
    const auto run = run_with_keys(viewer::program, keys + "\x1b");
    const pc::Video& v = run.waits.back().video;
    const int row = viewer::list_window.highlight_row;
    for (int c = 17; c <= 63; ++c) EXPECT_EQ(attr_at(v, row, c), 0x0F) << "column " << c;
    EXPECT_EQ(attr_at(v, row, 64), 0x74);
    EXPECT_EQ(attr_at(v, row, 16), viewer::menu_screen[pc::cell_offset(row, 16) + 1]);
    EXPECT_EQ(attr_at(v, row, 65), viewer::menu_screen[pc::cell_offset(row, 65) + 1]);
  }
}

TEST(ViewerWindow, UpAtTheTopCostsNoMoreThanAnIgnoredKey) {
  // A move that redraws spends simulated time in the video BIOS; one that does nothing must not.
  const auto time_between_waits = [](const std::string& last_key) {
    pc::Machine machine;
    hosts::BytesKeySource keys(times(up, 2) + last_key + "\x1b");
    hosts::HeadlessHost host(keys);
    std::vector<pc::timing::Nanoseconds> at;
    host.on_wait([&](pc::Machine& m) { at.push_back(m.now()); });
    machine.attach(&host);
    common::run_program(machine, viewer::program);
    // Wait 0 comes before any key, and waits 1 and 2 follow the two Ups that bring the bar to the
    // top. The gap from wait 2 to wait 3 is therefore the cost of the last key alone.
    return at.at(3) - at.at(2);
  };
  const std::string page_up("\0\x49", 2);
  EXPECT_EQ(time_between_waits(up), time_between_waits(page_up));
  EXPECT_GT(time_between_waits(down), time_between_waits(page_up));
}

TEST(ViewerWindow, EveryRunStartsWithTheInitialWindow) {
  // Four of the nine Downs move the bar and five scroll, so this run leaves the window at 5 and 6
  // for the next to reset.
  run_with_keys(viewer::program, times(down, 9) + "\x1b");
  const auto run = run_with_keys(viewer::program, "\x1b");
  EXPECT_EQ(shown_page(run.waits.at(0).video), menu_page(0, 2));
}

TEST(ViewerWindow, WriteEntryDrawsControlBytesAsGlyphsAndNeverScrolls) {
  viewer::CatalogueEntry entry;
  for (std::size_t i = 0; i < entry.size(); ++i) entry[i] = static_cast<std::uint8_t>(i);  // 0x00..0x2F
  pc::Machine machine;
  const auto before = machine.video().text_page;
  const int status = common::run_program(machine, [&] {
    // On the bottom row, a line feed (0x0A in the entry) obeyed as a control code would scroll the
    // page.
    common::set_cursor_position(24, 17);
    viewer::draw_attribute = 0x74;
    viewer::write_entry(entry);
  });
  EXPECT_EQ(status, 0);
  const pc::Video& v = machine.video();
  for (int c = 0; c < 48; ++c) {
    EXPECT_EQ(v.text_page[pc::cell_offset(24, 17 + c)], c);
    EXPECT_EQ(attr_at(v, 24, 17 + c), 0x74);
  }
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + pc::cell_offset(24, 17), v.text_page.begin()));
  EXPECT_EQ(v.cursor.row, 24);
  EXPECT_EQ(v.cursor.column, 65);
}

}  // namespace
