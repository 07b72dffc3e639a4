/*
 * Drives a simulated PC through its BIOS, DOS, memory and keyboard calls, then checks what they
 * leave in video memory, palette, cursor, key buffer and clock. Each test builds its own machine,
 * so no state passes from one to the next. Where a host is attached, it counts retraces and
 * answers a key wait with nothing, which shows how simulated time reaches a host and how a read
 * with no key to come ends in a thrown ProgramEnd.
 */
#include "pc/machine.h"

#include <gtest/gtest.h>

namespace {

// The result is a view, not a copy, so it is good only while the text it points into lives.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Machine, TextModeSetRestoresCursorColoursAndClearsThePage) {
  pc::Machine m;
  // Cursor, cell and palette entry are moved off their defaults first; otherwise the checks below
  // could pass with nothing restored.
  m.bios_set_cursor_shape(pc::hidden_cursor_shape);
  m.bios_set_cursor_position(10, 20);
  m.bios_write_char_attr('X', 0x4F);
  m.dac().set_entry(0x14, {1, 2, 3});
  m.bios_set_mode(pc::mode_graphics);
  m.bios_set_mode(pc::mode_text);

  EXPECT_EQ(m.video().mode, pc::mode_text);
  EXPECT_EQ(m.video().cursor.row, 0);
  EXPECT_EQ(m.video().cursor.column, 0);
  EXPECT_TRUE(m.video().cursor.visible());
  EXPECT_EQ(m.video().cursor.shape, pc::standard_cursor_shape);
  // Text colour 6 is looked up in palette entry 0x14, so brown here means the 1, 2, 3 stored above
  // was overwritten.
  EXPECT_EQ(m.text_colour(6), (pc::Rgb6{42, 21, 0}));
  for (std::size_t i = 0; i < pc::text_page_bytes; i += 2) {
    ASSERT_EQ(m.video().text_page[i], ' ');
    ASSERT_EQ(m.video().text_page[i + 1], 0x07);
  }
}

TEST(Machine, GraphicsModeSetClearsTheFrameBufferToColourZero) {
  pc::Machine m;
  m.bios_set_mode(pc::mode_graphics);
  m.store(pc::segment_graphics, 63999, 200);
  // Setting the mode already in force must clear too. The pixel stored above is the last of 320 x
  // 200.
  m.bios_set_mode(pc::mode_graphics);
  EXPECT_EQ(m.video().mode, pc::mode_graphics);
  for (const std::uint8_t px : m.video().frame_buffer) ASSERT_EQ(px, 0);
}

TEST(Machine, VideoMemoryBySegmentAndOffset) {
  pc::Machine m;
  EXPECT_EQ(m.memory(pc::segment_text).size(), 4000u);
  EXPECT_EQ(m.memory(pc::segment_graphics).size(), 64000u);
  EXPECT_TRUE(m.memory(0x1234).empty());
  // Two bytes a cell and 80 cells a row: (24 * 80 + 79) * 2 = 3998, the page's last cell.
  m.store(pc::segment_text, pc::cell_offset(24, 79), 'Q');
  m.store(pc::segment_text, 4000, 'Z');  // past the page: ignored
  EXPECT_EQ(m.video().text_page[3998], 'Q');
}

TEST(Machine, WriteCharAttrDrawsControlBytesAndLeavesTheCursor) {
  pc::Machine m;
  m.bios_set_cursor_position(3, 4);
  m.bios_write_char_attr(0x0D, 0x1E);
  EXPECT_EQ(m.video().text_page[pc::cell_offset(3, 4)], 0x0D);
  EXPECT_EQ(m.video().text_page[pc::cell_offset(3, 4) + 1], 0x1E);
  EXPECT_EQ(m.video().cursor.row, 3);
  EXPECT_EQ(m.video().cursor.column, 4);
}

TEST(Machine, ExtendedKeyIsTwoCodesAndTheBufferHoldsFifteen) {
  pc::Machine m;
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(m.keyboard().push(pc::plain_key('a')));
  ASSERT_TRUE(m.keyboard().push(pc::extended_key(0x50)));
  // The extended key took one place, not two: with 14 plain keys it makes fifteen, though they
  // read back as sixteen codes.
  EXPECT_FALSE(m.keyboard().push(pc::plain_key('b')));  // the sixteenth is dropped
  for (int i = 0; i < 14; ++i) ASSERT_EQ(m.dos_read_key(), 'a');
  EXPECT_EQ(m.dos_read_key(), 0x00);
  EXPECT_EQ(m.dos_read_key(), 0x50);
}

TEST(Machine, BreakKeyAndEndOfInputEndTheProgram) {
  pc::Machine m;
  m.keyboard().push(pc::extended_key(0x03));  // a scan code of 3 is not the break key
  EXPECT_EQ(m.dos_read_key(), 0);
  EXPECT_EQ(m.dos_read_key(), 3);
  m.keyboard().push(pc::plain_key(0x03));
  try {
    m.dos_read_key();
    FAIL() << "Ctrl-C read by console input must end the program";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.status, pc::break_status);
  }
  try {
    // The read that threw also took the break key out of the buffer; were it still there, the
    // status would be the break status again.
    m.dos_read_key();  // no host and no keys: nothing more will come
    FAIL();
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.status, pc::end_of_input_status);
  }
}

class CountingHost : public pc::Host {
 public:
  int retraces = 0;
  void retrace(pc::Machine&) override { ++retraces; }
  void await_key(pc::Machine&) override {}  // gives nothing
};

TEST(Machine, BusyWaitCostsSimulatedTimeAndRetracesRunAt70Hz) {
  CountingHost host;
  pc::Machine m(&host);
  m.busy_wait(1'000'000);  // a simulated second
  EXPECT_EQ(m.now(), 1'000'000 * pc::timing::busy_wait_iteration);
  // The seventieth retrace must fall inside the second: a period of 14,285,714 ns puts it at
  // 999,999,980 ns, one of 14,285,715 ns just past the end, leaving 69.
  EXPECT_EQ(host.retraces, 70);
  EXPECT_EQ(m.retraces(), 70u);
}

TEST(Machine, HostThatGivesNoKeyEndsTheWaitInsteadOfSpinning) {
  CountingHost host;
  pc::Machine m(&host);
  EXPECT_THROW(m.dos_read_key(), pc::ProgramEnd);
}

// With standard output redirected, printed texts once reached the screen as well.
TEST(Machine, RedirectedStandardOutputLeavesTheScreenAlone) {
  pc::Machine m;
  std::string sent;
  m.redirect_stdout([&](std::span<const std::uint8_t> b) { sent.append(b.begin(), b.end()); });
  // A copy, so printing cannot change it along with the machine. Interpreted, the text would clear
  // the page and move the cursor.
  const pc::Video before = m.video();
  m.dos_print(bytes_of("\x1b[2J\x1b[31mhello\r\n"));
  EXPECT_EQ(sent, "\x1b[2J\x1b[31mhello\r\n");
  EXPECT_EQ(m.video().text_page, before.text_page);
  EXPECT_EQ(m.video().cursor.row, before.cursor.row);
  EXPECT_EQ(m.video().cursor.column, before.cursor.column);
}

}  // namespace
