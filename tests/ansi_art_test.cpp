#include "pc/ansi_art.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/rendition.h"

namespace {

constexpr std::uint32_t none = pc::from_attribute;

struct Cell {
  int row;
  int column;
  char glyph;
  std::uint8_t attribute;
  std::uint32_t foreground = none;  // the exact colours the cell must have, or none
  std::uint32_t background = none;
};

struct Case {
  const char* name;
  int columns;
  std::string input;
  int height;
  std::vector<Cell> cells;
  bool cut = false;
};

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// "line 0" to "line n-1", each ended by CR LF: text taller than a screen.
std::string numbered_lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

void expect_case(const Case& c) {
  SCOPED_TRACE(c.name);
  const pc::AnsiArt art = pc::read_ansi_art(bytes_of(c.input), c.columns);
  EXPECT_EQ(art.width, c.columns);
  EXPECT_EQ(art.height, c.height);
  ASSERT_EQ(art.cells.size(), static_cast<std::size_t>(art.width) * static_cast<std::size_t>(art.height));
  EXPECT_TRUE(art.colours.empty() || art.colours.size() == art.cells.size());
  EXPECT_EQ(!art.notes.empty(), c.cut) << (art.notes.empty() ? "" : art.notes.front());
  for (const Cell& cell : c.cells) {
    ASSERT_LT(cell.row, art.height);
    const std::string at = "at " + std::to_string(cell.row) + "," + std::to_string(cell.column);
    EXPECT_EQ(art.glyph(cell.row, cell.column), static_cast<std::uint8_t>(cell.glyph)) << at;
    EXPECT_EQ(art.attribute(cell.row, cell.column), cell.attribute) << at;
    const pc::CellColours exact = art.exact_colours(cell.row, cell.column);
    EXPECT_EQ(exact.foreground, cell.foreground) << at;
    EXPECT_EQ(exact.background, cell.background) << at;
  }
}

TEST(AnsiArt, PageTable) {
  // A case a line: the width, the text, the canvas's height, the cells to check.
  // clang-format off
  const std::vector<Case> cases = {
      // Any width: the wrap, the moves and HT at the canvas's own last column.
      {"wrap in column 160", 160, "\x1b[1;160HXY", 2, {{0, 159, 'X', 0x07}, {1, 0, 'Y', 0x07}}},
      {"160 glyphs fill one row, not two", 160, std::string(160, 'a') + "b", 2, {{0, 79, 'a', 0x07}, {0, 80, 'a', 0x07}, {0, 159, 'a', 0x07}, {1, 0, 'b', 0x07}}},
      {"CUF stops at the last column", 160, "\x1b[500Cx", 1, {{0, 159, 'x', 0x07}}},
      {"CUP clamped to the width", 160, "\x1b[1;999Hx", 1, {{0, 159, 'x', 0x07}}},
      {"CUB after a wrap-free fill", 160, std::string(100, 'a') + "\x1b[30Dx", 1, {{0, 70, 'x', 0x07}, {0, 99, 'a', 0x07}}},
      {"HT past column 80", 160, "\x1b[1;82H\tx", 1, {{0, 81, ' ', 0x07}, {0, 88, 'x', 0x07}}},
      {"HT to the wrap where the width is no multiple of 8", 10, "\x1b[1;9H\tx", 2, {{0, 8, ' ', 0x07}, {0, 9, ' ', 0x07}, {1, 0, 'x', 0x07}}},
      {"one column: every glyph its own row", 1, "abc", 3, {{0, 0, 'a', 0x07}, {2, 0, 'c', 0x07}}},
      {"BS CR LF as on the console", 80, "ab\x08" "c\r\nd", 2, {{0, 0, 'a', 0x07}, {0, 1, 'c', 0x07}, {1, 0, 'd', 0x07}}},

      // Growing downwards: nothing scrolls off, moves are from the top, rows come from drawing.
      {"30 lines keep all 30 rows", 80, numbered_lines(30), 30, {{0, 5, '0', 0x07}, {29, 5, '2', 0x07}, {29, 6, '9', 0x07}}},
      {"CUP after 30 lines is from the top row", 80, numbered_lines(30) + "\x1b[1;1HZ", 30, {{0, 0, 'Z', 0x07}, {1, 5, '1', 0x07}}},
      {"CUU goes back above the screen's height", 80, numbered_lines(40) + "\x1b[35AZ", 40, {{5, 0, 'Z', 0x07}}},
      {"line feeds after the last glyph make no rows", 80, "x\r\n\r\n\r\n", 1, {{0, 0, 'x', 0x07}}},
      {"nothing drawn, nothing there", 80, "\x1b[40B\r\n\x1b[44m", 0, {}},
      {"CUD past the end, then a glyph", 80, "\x1b[40Bx", 41, {{40, 0, 'x', 0x07}, {20, 0, ' ', 0x07}}},
      {"a new row is grey on black whatever the pen", 80, "\x1b[44m\x1b[3;1Hx", 3, {{0, 0, ' ', 0x07}, {2, 0, 'x', 0x17}, {2, 1, ' ', 0x07}}},
      {"EL makes its row", 80, "\x1b[5;3H\x1b[44m\x1b[K", 5, {{4, 1, ' ', 0x07}, {4, 2, ' ', 0x17}, {4, 79, ' ', 0x17}}},
      {"ED 2 clears the rows there are and homes", 80, "ab\r\ncd\x1b[44m\x1b[2Jx", 2, {{0, 0, 'x', 0x17}, {0, 1, ' ', 0x17}, {1, 79, ' ', 0x17}}},
      {"ED 2 on an empty canvas makes nothing", 80, "\x1b[44m\x1b[2J", 0, {}},
      {"SCP and RCP below the first screen", 80, "\x1b[40;5H\x1b[s\x1b[1;1Hx\x1b[uy", 40, {{39, 4, 'y', 0x07}}},

      // Colours: iCE's bit 7 as SGR 5 sets it, the 24-bit pair, SGR 38 and 48 in both forms.
      {"SGR 5 sets bit 7", 80, "\x1b[5;44mx", 1, {{0, 0, 'x', 0x97}}},
      {"ESC[1;R;G;Bt exact foreground, nearest of 16 (a tie to the lower)", 80, "\x1b[1;255;128;0tx", 1, {{0, 0, 'x', 0x06, 0xFF8000}}},
      {"ESC[0;R;G;Bt exact background", 80, "\x1b[0;0;0;170tx", 1, {{0, 0, 'x', 0x17, none, 0x0000AA}}},
      {"38;2 and 48;2 in one SGR", 80, "\x1b[38;2;255;255;255;48;2;0;170;0mx", 1, {{0, 0, 'x', 0x2F, 0xFFFFFF, 0x00AA00}}},
      {"a bright 24-bit background keeps bit 7 clear", 80, "\x1b[48;2;255;255;85mx", 1, {{0, 0, 'x', 0x77, none, 0xFFFF55}}},
      {"SGR 5 with a 24-bit background", 80, "\x1b[5;48;2;255;255;85mx", 1, {{0, 0, 'x', 0xF7, none, 0xFFFF55}}},
      {"38;5;1 the palette's own red", 80, "\x1b[38;5;1mx", 1, {{0, 0, 'x', 0x04, 0xAA0000}}},
      {"38;5;9 bright red, exact, no bright bit", 80, "\x1b[38;5;9mx", 1, {{0, 0, 'x', 0x04, 0xFF5555}}},
      {"48;5;12 bright blue background, exact, no blink bit", 80, "\x1b[48;5;12mx", 1, {{0, 0, 'x', 0x17, none, 0x5555FF}}},
      {"48;5;15 white, not light grey", 80, "\x1b[48;5;15mx", 1, {{0, 0, 'x', 0x77, none, 0xFFFFFF}}},
      {"48;5;9 bright red, not dark red blinking", 80, "\x1b[48;5;9mx", 1, {{0, 0, 'x', 0x47, none, 0xFF5555}}},
      {"the bright of 38;5;9 does not stick to SGR 31", 80, "\x1b[38;5;9m\x1b[31mx", 1, {{0, 0, 'x', 0x04}}},
      {"38;5;196 the cube's red", 80, "\x1b[38;5;196mx", 1, {{0, 0, 'x', 0x04, 0xFF0000}}},
      {"38;5;110 a cube colour", 80, "\x1b[38;5;110mx", 1, {{0, 0, 'x', 0x07, 0x87AFD7}}},
      {"48;5;244 a grey", 80, "\x1b[48;5;244mx", 1, {{0, 0, 'x', 0x77, none, 0x808080}}},
      {"SGR 1 brightens the attribute alone", 80, "\x1b[38;2;1;2;3;1mx", 1, {{0, 0, 'x', 0x08, 0x010203}}},
      {"SGR 0 drops the exact colours", 80, "\x1b[38;2;1;2;3mA\x1b[0mB", 1, {{0, 0, 'A', 0x00, 0x010203}, {0, 1, 'B', 0x07}}},
      {"SGR 39 drops the exact foreground only", 80, "\x1b[38;2;255;255;255;48;2;0;0;170;39mx", 1, {{0, 0, 'x', 0x1F, none, 0x0000AA}}},
      {"SGR 31 drops the exact foreground", 80, "\x1b[38;2;1;2;3m\x1b[31mx", 1, {{0, 0, 'x', 0x04}}},
      {"SGR 7 swaps the exact colours too", 80, "\x1b[38;2;255;255;255;48;2;0;0;170;7mx", 1, {{0, 0, 'x', 0x79, 0x0000AA, 0xFFFFFF}}},
      {"SGR 8 conceals in the exact background", 80, "\x1b[38;2;255;255;255;48;2;0;0;170;8mx", 1, {{0, 0, 'x', 0x19, 0x0000AA, 0x0000AA}}},
      {"a component above 255: ignored with its parameters", 80, "\x1b[38;2;256;0;0;31mx", 1, {{0, 0, 'x', 0x04}}},
      {"an index above 255: ignored with its parameter", 80, "\x1b[38;5;300;44mx", 1, {{0, 0, 'x', 0x17}}},
      {"38;2 cut short", 80, "\x1b[38;2;255mx", 1, {{0, 0, 'x', 0x07}}},
      {"38;5 with no index leaves the colour", 80, "\x1b[31m\x1b[38;5mx", 1, {{0, 0, 'x', 0x04}}},
      {"48;5 with no index leaves the colour", 80, "\x1b[44m\x1b[48;5mx", 1, {{0, 0, 'x', 0x17}}},
      {"a form not known takes its number only", 80, "\x1b[38;3;1mx", 1, {{0, 0, 'x', 0x0F}}},
      {"t with three parameters ignored", 80, "\x1b[1;255;0tx", 1, {{0, 0, 'x', 0x07}}},
      {"t with a first parameter of 2 ignored", 80, "\x1b[2;1;2;3tx", 1, {{0, 0, 'x', 0x07}}},
      {"EL and ED 2 blank in the exact background", 80, "a\r\n\x1b[0;1;2;3t\x1b[K\x1b[2J", 2, {{0, 0, ' ', 0x07, none, 0x010203}, {1, 40, ' ', 0x07, none, 0x010203}}},
      {"exact colours drawn over with attribute colours", 80, "\x1b[0;1;2;3tab\x1b[0m\x1b[1;1Hc", 1, {{0, 0, 'c', 0x07}, {0, 1, 'b', 0x07, none, 0x010203}}},

      // The cap: 2^22 cells, the pieces' own (it was 2^21 for ANSI alone), 26214 rows at 160 columns, 1024 at 4096.
      {"a million line feeds make no rows", 80, std::string(1000000, '\n'), 0, {}},
      {"a million line feeds and a glyph: cut", 80, std::string(1000000, '\n') + "x", 0, {}, true},
      {"the last row under the cap", 160, "\x1b[26214;1Hx", 26214, {{26213, 0, 'x', 0x07}}},
      {"a row past the cap is dropped", 160, "\x1b[26215;1Hx", 0, {}, true},
      {"CUU from below the cap draws again", 160, "\x1b[65535;1Hx\x1b[Ay", 26214, {{26213, 0, ' ', 0x07}, {26213, 1, 'y', 0x07}}, true},
      {"wrap from the last cell into the row below the cap", 4096, "\x1b[1024;4096Hx", 1024, {{1023, 4095, 'x', 0x07}}},
      {"and a glyph there is dropped", 4096, "\x1b[1024;4096Hxy", 1024, {{1023, 4095, 'x', 0x07}}, true},
  };
  // clang-format on
  for (const Case& c : cases) expect_case(c);
}

TEST(AnsiArt, SceneRulesTable) {
  // The ANSI-BBS model of the scene's editors and terminals, a case a line as above.
  // clang-format off
  const std::vector<Case> cases = {
      // The editors' line feed: a bare LF is a new line.
      {"a bare LF starts the next row at column 0", 80, "ab\ncd", 2, {{1, 0, 'c', 0x07}, {1, 1, 'd', 0x07}, {1, 2, ' ', 0x07}}},
      {"CR LF as before", 80, "ab\r\ncd", 2, {{1, 0, 'c', 0x07}}},
      {"LF CR the same", 80, "ab\n\rcd", 2, {{1, 0, 'c', 0x07}}},

      // Strings are read, never drawn.
      {"DCS to ST", 80, "\x1bP1;2|abc\x1b\\x", 1, {{0, 0, 'x', 0x07}, {0, 1, ' ', 0x07}}},
      {"OSC to BEL", 80, "\x1b]4;1;rgb:ff/00/00\x07x", 1, {{0, 0, 'x', 0x07}}},
      {"OSC to ST", 80, "\x1b]0;title\x1b\\x", 1, {{0, 0, 'x', 0x07}}},
      {"APC and PM", 80, "\x1b_abc\x1b\\\x1b^def\x1b\\x", 1, {{0, 0, 'x', 0x07}}},
      {"a string with no ST ends at the next sequence", 80, "\x1bPabc\x1b[31mx", 1, {{0, 0, 'x', 0x04}}},
      {"line breaks inside a DCS are its own", 80, "\x1bPa\r\nb\x1b\\x", 1, {{0, 0, 'x', 0x07}}},
      {"music after CSI M to SO", 80, "\x1b[MFT120O3L8CDE\x0ex", 1, {{0, 0, 'x', 0x07}, {0, 1, ' ', 0x07}}},
      {"music after CSI |", 80, "\x1b[|T120CDE\x0ex", 1, {{0, 0, 'x', 0x07}}},
      {"music never ended stops at a line break", 80, "\x1b[MFCDE\r\nx", 2, {{1, 0, 'x', 0x07}}},
      {"CSI M before anything but music is DL", 80, "ab\r\ncd\x1b[1;1H\x1b[Mx", 2, {{0, 0, 'x', 0x07}, {0, 1, 'd', 0x07}, {1, 0, ' ', 0x07}}},

      // EL 1 and 2, REP, ICH, DCH, IL, DL, the insert mode.
      {"EL 1 from the row's start to the cursor", 80, "abcdef\x1b[1;3H\x1b[44m\x1b[1K", 1, {{0, 0, ' ', 0x17}, {0, 2, ' ', 0x17}, {0, 3, 'd', 0x07}}},
      {"EL 2 the whole row", 80, "abcdef\x1b[1;3H\x1b[44m\x1b[2K", 1, {{0, 0, ' ', 0x17}, {0, 5, ' ', 0x17}, {0, 79, ' ', 0x17}}},
      {"REP the last glyph", 80, "a\x1b[3bz", 1, {{0, 3, 'a', 0x07}, {0, 4, 'z', 0x07}}},
      {"REP wraps as glyphs do", 10, "\x1b[1;9Hq\x1b[2b", 2, {{0, 9, 'q', 0x07}, {1, 0, 'q', 0x07}}},
      {"ICH pushes the row right", 80, "abc\x1b[1;2H\x1b[2@", 1, {{0, 0, 'a', 0x07}, {0, 2, ' ', 0x07}, {0, 3, 'b', 0x07}, {0, 4, 'c', 0x07}}},
      {"ICH loses what passes the edge", 5, "abcd\x1b[1;1H\x1b[2@", 1, {{0, 0, ' ', 0x07}, {0, 2, 'a', 0x07}, {0, 4, 'c', 0x07}}},
      {"DCH pulls the row left, blanks in the pen", 80, "abcd\x1b[1;2H\x1b[44m\x1b[2P", 1, {{0, 0, 'a', 0x07}, {0, 1, 'd', 0x07}, {0, 2, ' ', 0x07}, {0, 79, ' ', 0x17}}},
      {"IL pushes the rows down, the canvas growing", 80, "a\r\nb\r\nc\x1b[2;1H\x1b[L", 4, {{0, 0, 'a', 0x07}, {1, 0, ' ', 0x07}, {2, 0, 'b', 0x07}, {3, 0, 'c', 0x07}}},
      {"DL pulls the rows up", 80, "a\r\nb\r\nc\x1b[1;1H\x1b[2M", 3, {{0, 0, 'c', 0x07}, {1, 0, ' ', 0x07}, {2, 0, ' ', 0x07}}},
      {"insert mode pushes the row, replace mode writes over", 80, "abc\x1b[1;1H\x1b[4hXY\x1b[4lZ", 1, {{0, 0, 'X', 0x07}, {0, 1, 'Y', 0x07}, {0, 2, 'Z', 0x07}, {0, 3, 'b', 0x07}, {0, 4, 'c', 0x07}}},

      // Scrolling regions: a screen of 25 rows from the first DECSTBM on.
      {"a menu past the last row scrolls, and the prompt lands below it", 80, "\x1b[1;25r" + numbered_lines(25) + "\x1b[25;1Hprompt", 26, {{0, 5, '0', 0x07}, {24, 5, '2', 0x07}, {24, 6, '4', 0x07}, {25, 0, 'p', 0x07}}},
      {"CUP on the scrolled screen", 80, "\x1b[r" + numbered_lines(30) + "\x1b[1;1HZ", 30, {{6, 0, 'Z', 0x07}, {5, 5, '5', 0x07}}},
      {"a smaller region scrolls its own rows", 80, "\x1b[2;3rhead\r\none\r\ntwo\r\nthree", 3, {{0, 0, 'h', 0x07}, {1, 0, 't', 0x07}, {1, 1, 'w', 0x07}, {2, 0, 't', 0x07}, {2, 1, 'h', 0x07}}},
      {"moves stop at the screen's edges", 80, "\x1b[r\x1b[99;1Hx\x1b[99Ay", 25, {{24, 0, 'x', 0x07}, {0, 1, 'y', 0x07}}},
      {"the screen is the 25 rows ending at the lowest", 80, numbered_lines(40) + "\x1b[r\x1b[1;1HZ", 40, {{16, 0, 'Z', 0x07}}},
      {"DL inside a region stops at its bottom", 80, "\x1b[1;3ra\r\nb\r\nc\x1b[4;1Hd\x1b[1;1H\x1b[M", 4, {{0, 0, 'b', 0x07}, {1, 0, 'c', 0x07}, {2, 0, ' ', 0x07}, {3, 0, 'd', 0x07}}},
      {"DECSTBM with its top below its bottom is ignored", 80, "\x1b[5;2r\x1b[99;1Hx", 99, {{98, 0, 'x', 0x07}}},
  };
  // clang-format on
  for (const Case& c : cases) expect_case(c);
}

// Read by DOS's rules, the same bytes draw as the DOS driver drew them.
TEST(AnsiArt, DosRulesDrawAsBefore) {
  struct Row {
    const char* name;
    std::string input;
    int row, column;
    char glyph;
    std::uint8_t attribute;
  };
  const Row rows[] = {
      {"a bare LF keeps the column", "ab\ncd", 1, 2, 'c', 0x07},
      {"a DCS's body is drawn", "\x1bPab\x1b\\x", 0, 1, 'b', 0x07},
      {"48;5;15 light grey blinking", "\x1b[48;5;15mx", 0, 0, 'x', static_cast<std::uint8_t>(0xF7)},
      {"EL 2 ignored", "ab\x1b[2K", 0, 1, 'b', 0x07},
      {"music drawn", "\x1b[MFC\x0e", 0, 0, 'F', 0x07},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of(r.input), 80, pc::ConsoleMode::art_file_dos);
    ASSERT_LT(r.row, art.height);
    EXPECT_EQ(art.glyph(r.row, r.column), static_cast<std::uint8_t>(r.glyph));
    EXPECT_EQ(art.attribute(r.row, r.column), r.attribute);
  }
}

// What the strings and sequences set beyond the cells.
TEST(AnsiArt, TerminalState) {
  const auto read = [](const std::string& text) { return pc::read_ansi_art(bytes_of(text), 80).terminal; };
  {
    SCOPED_TRACE("OSC 4 in ANSI order, entries 0-15 in the PC's, 1 to 4 hex digits");
    const pc::ArtTerminal t =
        read("\x1b]4;1;rgb:ff/80/00;12;#0000ff\x1b\\\x1b]4;2;rgb:f/8/0;3;rgb:ffff/0000/8000\x07");
    EXPECT_EQ(t.palette[4], 0xFF8000u);
    EXPECT_EQ(t.palette[9], 0x0000FFu);
    EXPECT_EQ(t.palette[2], 0xFF8800u);
    EXPECT_EQ(t.palette[6], 0xFF0080u);
    EXPECT_FALSE(t.palette[1]);
    EXPECT_EQ(t.palette_changes, 2u);
  }
  {
    SCOPED_TRACE("OSC 104 one entry, then all; OSC 4 beyond 15 left");
    const pc::ArtTerminal one = read("\x1b]4;1;#ff0000;2;#00ff00\x07\x1b]104;1\x07");
    EXPECT_FALSE(one.palette[4]);
    EXPECT_TRUE(one.palette[2]);
    EXPECT_FALSE(read("\x1b]4;1;#ff0000\x07\x1b]104\x07").palette[4]);
    EXPECT_EQ(read("\x1b]4;200;#ff0000\x07").palette_changes, 0u);
    EXPECT_EQ(read("\x1b]4;1;red\x07").notes.size(), 1u);
  }
  {
    SCOPED_TRACE("the line speed");
    EXPECT_EQ(read("\x1b[0;4*r").line_speed, 2400u);
    EXPECT_EQ(read("\x1b[;11*r").line_speed, 115200u);
    EXPECT_EQ(read("\x1b[0;4*r\x1b[*r").line_speed, 0u);
    EXPECT_FALSE(read("\x1b[2;4*r").line_speed);
    EXPECT_FALSE(read("\x1b[0;12*r").line_speed);
    EXPECT_EQ(read("\x1b[0;4*r\x1b[0;6*r").speed_changes, 2u);
  }
  {
    SCOPED_TRACE("font selection, soft fonts, the modes, music");
    const pc::ArtTerminal t = read("\x1b[0;40 D\x1b[1;5 D\x1b[7;1 D\x1b[?33h\x1b[?34h\x1b[MFT120CDE\x0e");
    EXPECT_EQ(t.fonts[0], 40);
    EXPECT_EQ(t.fonts[1], 5);
    EXPECT_TRUE(t.ice_colours);
    EXPECT_TRUE(t.blink_font);
    EXPECT_FALSE(t.bright_font);
    ASSERT_EQ(t.music.size(), 1u);
    EXPECT_EQ(t.music[0], "MFT120CDE");
    EXPECT_FALSE(read("\x1b[?33h\x1b[?33l").ice_colours);

    // 256 glyphs of 16 rows: 4096 bytes, of which the first is 0xFC and the rest 0.
    const std::string font = "/A" + std::string(5458, 'A') + "AA==";
    const pc::ArtTerminal soft = read("\x1bPCTerm:Font:43:" + font + "\x1b\\");
    ASSERT_NE(soft.soft_font(43), nullptr);
    EXPECT_EQ(soft.soft_font(43)->height, 16);
    ASSERT_EQ(soft.soft_font(43)->rows.size(), 4096u);
    EXPECT_EQ(soft.soft_font(43)->rows[0], 0xFC);
    EXPECT_EQ(read("\x1bPCTerm:Font:42:" + font + "\x1b\\").soft_fonts.size(), 0u);  // a built-in number
    EXPECT_EQ(read("\x1bPCTerm:Font:43:AAAA\x1b\\").notes.size(), 1u);               // not a font's size
  }
}

TEST(AnsiArt, StringsPastTheirCapAreCutAndNoted) {
  const std::string text = "\x1bP" + std::string(pc::AnsiParser::max_string + 10, 'a') + "\x1b\\x";
  const pc::AnsiArt art = pc::read_ansi_art(bytes_of(text), 80);
  EXPECT_EQ(art.height, 1);
  EXPECT_EQ(art.glyph(0, 0), 'x');
  EXPECT_EQ(art.notes.size(), 1u);
}

// The programs' mode reads 38, 48 and "t" as the DOS driver always did, each parameter alone; the art
// mode reads the same bytes as colours.
TEST(AnsiArt, ProgramsModeReadsTheColourFormsAsBefore) {
  struct Row {
    std::string input;
    std::uint8_t dos;
    std::uint8_t art;
  };
  const Row rows[] = {
      {"\x1b[38;2;255;0;0mx", 0x07, 0x04},       // 0 resets
      {"\x1b[38;5;1mx", 0x8F, 0x04},             // 5 blinks, 1 brightens
      {"\x1b[48;5;4mx", 0x87, 0x17},             // 5 blinks, 4 is nothing
      {"\x1b[38;2;0;170;0;44mx", 0x17, 0x12},    // 0 resets, 44 blue background
      {"\x1b[32m\x1b[1;255;0;0tx", 0x02, 0x04},  // "t" is nobody's
      {"\x1b[0;0;0;170tx", 0x07, 0x17},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input.substr(1));
    pc::Video video;
    pc::clear_text_page(video, pc::default_attribute);
    pc::Console console;
    console.write(bytes_of(row.input), video);
    EXPECT_EQ(video.text_page[1], row.dos);
    EXPECT_FALSE(console.pen().exact());
    EXPECT_EQ(pc::read_ansi_art(bytes_of(row.input), 80).attribute(0, 0), row.art);
  }
}

TEST(AnsiArt, WidthsOutsideTheRangeAreRefused) {
  for (const int columns : {0, -1, pc::Canvas::max_columns + 1}) {
    EXPECT_THROW(pc::read_ansi_art({}, columns), std::invalid_argument) << columns;
  }
  EXPECT_EQ(pc::read_ansi_art(bytes_of("x"), pc::Canvas::max_columns).width, pc::Canvas::max_columns);
}

TEST(AnsiArt, TextEndingInsideASequenceIsNoted) {
  const pc::AnsiArt art = pc::read_ansi_art(bytes_of("x\x1b[3"), 80);
  EXPECT_EQ(art.height, 1);
  ASSERT_EQ(art.notes.size(), 1u);
  EXPECT_NE(art.notes[0].find("escape sequence"), std::string::npos) << art.notes[0];
}

TEST(AnsiArt, PaletteAndNearestColours) {
  // The 256-colour palette as terminals define it, at the cube's corners, its levels and the greys.
  const std::pair<int, std::uint32_t> palette[] = {
      {16, 0x000000}, {21, 0x0000FF},  {46, 0x00FF00},  {196, 0xFF0000}, {231, 0xFFFFFF},
      {59, 0x5F5F5F}, {110, 0x87AFD7}, {232, 0x080808}, {255, 0xEEEEEE},
  };
  for (const auto& [index, rgb] : palette) {
    EXPECT_EQ(pc::palette_colour(static_cast<std::uint8_t>(index)), rgb) << index;
  }
  // Each of the PC's 16 colours, as a VGA shows them at 8 bits, is nearest itself.
  const std::uint32_t pc_colours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pc::nearest_text_colour(pc_colours[i], 16), i) << i;
  // A background's stand-in is one of the 8: white's is light grey.
  EXPECT_EQ(pc::nearest_text_colour(0xFFFFFF, 8), 7);
}

}  // namespace
