/*
 * Feeds byte strings to the console driver and reads back what it left on an 80 by 25 text page.
 * The driver holds the current attribute and any half-read escape sequence, while the page and the
 * cursor live in the video state passed to each write. A table covers single writes, each on a
 * blank page with a new console so that no case depends on another. The tests after it cover the
 * order of the colours, a sequence split between two writes, which needs the same console for
 * both, and the limits of the cursor.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/console.h"
#include "pc/video.h"

namespace {

// Rows and columns count from 0 here, while the escape sequences count from 1: ESC "[5;10H"
// followed by z puts the z in row 4, column 9.
struct Cell {
  int row;
  int column;
  char glyph;
  std::uint8_t attribute;
};

// The cells are just those worth checking, and the list may be empty when the cursor and the
// attribute tell enough.
struct Case {
  const char* name;
  std::string input;
  int cursor_row;
  int cursor_column;
  std::uint8_t attribute;  // the driver's current attribute afterwards
  std::vector<Cell> cells;
};

// A cell is two bytes in the page, the glyph and then its attribute, so attr_at reads one byte
// further on.
std::uint8_t glyph_at(const pc::Video& v, int r, int c) {
  return v.text_page[pc::cell_offset(r, c)];
}
std::uint8_t attr_at(const pc::Video& v, int r, int c) {
  return v.text_page[pc::cell_offset(r, c) + 1];
}

pc::Video blank_page() {
  pc::Video v;
  // The same 0x07 is the attribute a new console starts with. A cell that reads as a space in 0x07
  // has therefore not been touched, or was scrolled in or erased under the starting colours.
  pc::clear_text_page(v, 0x07);
  return v;
}

void write(pc::Console& console, pc::Video& v, const std::string& s) {
  // The length comes from the string and not from a terminator, so a zero byte inside the input
  // reaches the driver and is drawn like the other glyphs.
  console.write({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}, v);
}

// "line 0" to "line n-1", each ended by CR LF: text taller than the page.
std::string numbered_lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// In an attribute, bits 0 to 2 are the foreground, bit 3 is bright, bits 4 to 6 are the background
// and bit 7 is blink. "0;1;5;32;41" gives green 2, bright 8, red background 0x40 and blink 0x80,
// together 0xCA. Reverse exchanges the two colours: blue on white is 0x71 and becomes 0x17.
TEST(ConsoleDriver, SequenceTable) {
  // A case a line: what is written to a blank page, the cursor and attribute after it, the cells to check.
  // clang-format off
  const std::vector<Case> cases = {
      // Glyphs, the wrap at column 80 and scrolling at the bottom of the page.
      {"plain glyphs take the current attribute", "AB", 0, 2, 0x07, {{0, 0, 'A', 0x07}, {0, 1, 'B', 0x07}}},
      {"control bytes drawn as glyphs", std::string("\x10\x11\x1a\x00", 4), 0, 4, 0x07, {{0, 0, 0x10, 0x07}, {0, 1, 0x11, 0x07}, {0, 2, 0x1A, 0x07}, {0, 3, 0x00, 0x07}}},
      {"high bytes drawn as glyphs", "\xDB\xB0", 0, 2, 0x07, {{0, 0, static_cast<char>(0xDB), 0x07}}},
      {"glyph in column 80 wraps at once", "\x1b[1;80HX", 1, 0, 0x07, {{0, 79, 'X', 0x07}}},
      {"wrap in the bottom right cell scrolls", "a\x1b[25;80HZ", 24, 0, 0x07, {{23, 79, 'Z', 0x07}, {0, 0, ' ', 0x07}}},
      {"LF on the last row scrolls, new row in the current attribute", "top\x1b[2;1Hsecond\x1b[25;1Hlast\x1b[44m\n", 24, 4, 0x17, {{0, 0, 's', 0x07}, {23, 0, 'l', 0x07}, {24, 0, ' ', 0x17}}},
      {"tall text scrolls through the page", numbered_lines(30), 24, 0, 0x07, {{0, 5, '6', 0x07}, {23, 5, '2', 0x07}, {23, 6, '9', 0x07}}},

      // C0 controls: BEL BS HT LF CR.
      {"BEL draws nothing", "\x07", 0, 0, 0x07, {{0, 0, ' ', 0x07}}},
      {"BS moves back without erasing", "ab\x08", 0, 1, 0x07, {{0, 1, 'b', 0x07}}},
      {"BS at column 0 stays", "\x08", 0, 0, 0x07, {}},
      {"HT to next multiple of 8", "a\tb", 0, 9, 0x07, {{0, 1, ' ', 0x07}, {0, 8, 'b', 0x07}}},
      {"HT on a tab stop advances a full stop", "\x1b[1;9H\t", 0, 16, 0x07, {}},
      {"LF keeps the column", "abc\n", 1, 3, 0x07, {}},
      {"CR returns to column 0", "abc\r", 0, 0, 0x07, {}},
      {"CR LF", "ab\r\ncd", 1, 2, 0x07, {{1, 0, 'c', 0x07}}},

      // SGR.
      {"SGR ANSI red maps to PC red 4", "\x1b[31mR", 0, 1, 0x04, {{0, 0, 'R', 0x04}}},
      {"SGR ANSI blue maps to PC blue 1", "\x1b[34mB", 0, 1, 0x01, {{0, 0, 'B', 0x01}}},
      {"SGR yellow is brown 6, bright makes it yellow", "\x1b[1;33mY", 0, 1, 0x0E, {{0, 0, 'Y', 0x0E}}},
      {"SGR cyan background", "\x1b[46mC", 0, 1, 0x37, {{0, 0, 'C', 0x37}}},
      {"SGR three parameters", "\x1b[1;37;44mW", 0, 1, 0x1F, {{0, 0, 'W', 0x1F}}},
      {"SGR blink sets bit 7", "\x1b[5mK", 0, 1, 0x87, {{0, 0, 'K', 0x87}}},
      {"SGR 0 resets to grey on black", "\x1b[1;31;44m\x1b[0mx", 0, 1, 0x07, {{0, 0, 'x', 0x07}}},
      {"SGR with no parameter resets", "\x1b[1;31m\x1b[mx", 0, 1, 0x07, {}},
      {"SGR 39 right after reset changes nothing", "\x1b[0;39mx", 0, 1, 0x07, {}},
      {"SGR five parameters, all applied", "\x1b[0;1;5;32;41mx", 0, 1, 0xCA, {{0, 0, 'x', 0xCA}}},
      {"SGR reverse swaps colours", "\x1b[34;47m\x1b[7mx", 0, 1, 0x17, {}},
      {"SGR unknown parameter ignored", "\x1b[31;99mx", 0, 1, 0x04, {}},
      {"SGR huge parameter clamped and ignored", "\x1b[32;99999999999999mx", 0, 1, 0x02, {}},

      // CUP and HVP; CUU, CUD, CUF, CUB; SCP and RCP.
      {"CUP 1-based", "\x1b[5;10Hz", 4, 10, 0x07, {{4, 9, 'z', 0x07}}},
      {"HVP as CUP", "\x1b[3;4fz", 2, 4, 0x07, {{2, 3, 'z', 0x07}}},
      {"CUP defaults to home", "abc\x1b[H", 0, 0, 0x07, {}},
      {"CUP clamped", "\x1b[99;200H", 24, 79, 0x07, {}},
      {"CUP huge clamped", "\x1b[4294967296;4294967296H", 24, 79, 0x07, {}},
      {"CUF default 1", "\x1b[C", 0, 1, 0x07, {}},
      {"CUF n", "\x1b[12C", 0, 12, 0x07, {}},
      {"CUF stops at the edge", "\x1b[79C\x1b[5C", 0, 79, 0x07, {}},
      {"CUB 255 reaches column 1", "\x1b[1;50H\x1b[255D", 0, 0, 0x07, {}},
      {"CUB default 1", "ab\x1b[D", 0, 1, 0x07, {}},
      {"CUU stops at top", "\x1b[A\x1b[3;1H\x1b[A", 1, 0, 0x07, {}},
      {"CUD default 1, then n", "\x1b[B\x1b[3B", 4, 0, 0x07, {}},
      {"CUD stops at the bottom", "\x1b[40B", 24, 0, 0x07, {}},
      {"SCP and RCP", "\x1b[5;5H\x1b[s\x1b[10;10H\x1b[uq", 4, 5, 0x07, {{4, 4, 'q', 0x07}}},
      {"RCP without SCP goes home", "\x1b[5;5H\x1b[u", 0, 0, 0x07, {}},

      // ED and EL.
      {"ED 2 clears in the current attribute and homes", "xyz\x1b[44m\x1b[2J", 0, 0, 0x17, {{0, 0, ' ', 0x17}, {24, 79, ' ', 0x17}}},
      {"other ED forms ignored", "ab\x1b[Jc", 0, 3, 0x07, {{0, 0, 'a', 0x07}}},
      {"EL erases to the end of the row", "abcdef\x1b[1;3H\x1b[41m\x1b[K", 0, 2, 0x47, {{0, 1, 'b', 0x07}, {0, 2, ' ', 0x47}, {0, 79, ' ', 0x47}}},

      // Malformed input and the sequences read and ignored.
      {"ESC not followed by [ is consumed with its byte", "\x1bZab", 0, 2, 0x07, {{0, 0, 'a', 0x07}}},
      {"malformed sequence is dropped with the bad byte", "\x1b[3\x01x", 0, 1, 0x07, {{0, 0, 'x', 0x07}}},
      {"ESC inside a sequence starts a new one", "\x1b[3\x1b[32mx", 0, 1, 0x02, {{0, 0, 'x', 0x02}}},
      {"private mode sequences ignored", "\x1b[=7h\x1b[?7lx", 0, 1, 0x07, {{0, 0, 'x', 0x07}}},
      {"intermediate bytes ignored", "\x1b[1 qx", 0, 1, 0x07, {{0, 0, 'x', 0x07}}},
      {"DSR types no keys and draws nothing", "\x1b[6nx", 0, 1, 0x07, {{0, 0, 'x', 0x07}}},
      {"key reassignment ignored", "\x1b[65;66px", 0, 1, 0x07, {{0, 0, 'x', 0x07}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Video v = blank_page();
    pc::Console console;
    write(console, v, c.input);
    EXPECT_EQ(v.cursor.row, c.cursor_row);
    EXPECT_EQ(v.cursor.column, c.cursor_column);
    // This is the attribute the next glyph will take, which can differ from what is on the page: a
    // colour change with no glyph after it alters no cell.
    EXPECT_EQ(console.attribute(), c.attribute);
    for (const Cell& cell : c.cells) {
      // Plain char may be signed, which would make 0xDB negative and unequal to the page's byte,
      // so the expected glyph is cast first.
      EXPECT_EQ(glyph_at(v, cell.row, cell.column), static_cast<std::uint8_t>(cell.glyph))
          << "at " << cell.row << "," << cell.column;
      EXPECT_EQ(attr_at(v, cell.row, cell.column), cell.attribute) << "at " << cell.row << "," << cell.column;
    }
  }
}

TEST(ConsoleDriver, AnsiColourOrderMapsToPcOrder) {
  // ANSI black red green yellow blue magenta cyan white -> PC 0 4 2 6 1 5 3 7.
  const std::uint8_t expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int n = 0; n < 8; ++n) {
    pc::Video v = blank_page();
    pc::Console console;
    // Foreground and background are set to the same number, so one comparison checks both halves
    // of the byte: n = 1 sends "31;41" and must give 0x44.
    write(console, v, "\x1b[" + std::to_string(30 + n) + ";" + std::to_string(40 + n) + "m");
    EXPECT_EQ(console.attribute(), expected[n] | (expected[n] << 4)) << "colour " << n;
  }
}

TEST(ConsoleDriver, SequenceSplitAcrossWritesIsKept) {
  pc::Video v = blank_page();
  pc::Console console;
  write(console, v, "\x1b[3");
  // The "1" continues the "3" of the write before, making 31, red. A driver that started afresh on
  // each write would draw "1mx" as text.
  write(console, v, "1mx");
  EXPECT_EQ(attr_at(v, 0, 0), 0x04);
  console.reset_parser();
  write(console, v, "\x1b[");
  console.reset_parser();  // a mode set in between drops the half-read sequence
  write(console, v, "y");
  // If the reset had left ESC "[" pending, the y would have ended that sequence instead of being
  // drawn. Its place in column 1, after the x, shows that the reset leaves the cursor alone.
  EXPECT_EQ(glyph_at(v, 0, 1), 'y');
}

TEST(ConsoleDriver, NoByteSequenceWritesOutsideThePage) {
  // Every pair of bytes after a few cursor-pushing prefixes: the cursor stays on the page.
  const std::string prefixes[] = {"", "\x1b[25;80H", "\x1b[1;80H", "\x1b[25;1H"};
  // The prefixes start the cursor at home, in the bottom right cell, at the end of the first row
  // and at the start of the last, where a wrap, a scroll or a move could take it off the page.
  for (const std::string& prefix : prefixes) {
    for (int a = 0; a < 256; ++a) {
      pc::Video v = blank_page();
      pc::Console console;
      // The byte's own meaning decides how the rest is read. A digit 3 builds the parameter 393,
      // while a C ends the sequence at once and leaves "9C" to be drawn. The tab and the backspace
      // then try the column limits from wherever that left the cursor.
      std::string s = prefix + "\x1b[" + static_cast<char>(a) + "9" + static_cast<char>(a) + "\t\x08";
      write(console, v, s);
      // ASSERT ends the test at the first bad position, since the same fault could otherwise be
      // reported for up to 1024 inputs.
      ASSERT_LT(v.cursor.row, pc::text_rows);
      ASSERT_LT(v.cursor.column, pc::text_columns);
    }
  }
}

}  // namespace
