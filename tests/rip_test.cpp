// RIPscrip's commands drawn on the EGA's screen, a table of scripts and the pixels each must leave; its
// text as ANSI in the text window; what is read past; the registry's row; the player and the render
// tool showing a screen in mode 0x10.
#include "art/rip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/readers.h"
#include "common/platform.h"
#include "hosts/drive/tree.h"
#include "hosts/headless.h"
#include "pc/machine.h"
#include "play/play.h"
#include "render/raster.h"
#include "tools/render/rip_picture.h"

namespace {

using namespace std::string_literals;

std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

art::RipScreen draw(const std::string& script) {
  return art::draw_rip(bytes(script));
}

int at(const art::RipScreen& s, int x, int y) {
  return s.pixels[static_cast<std::size_t>(y * art::rip_width + x)];
}

// Two MegaNum digits.
std::string m(int n) {
  static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return {digits[n / 36 % 36], digits[n % 36]};
}

struct Pixel {
  int x, y, colour;
};

// What each command draws, a script and pixels of the screen after it (x, y, colour).
TEST(Rip, EachCommandDrawsWhatItSays) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<Pixel> pixels;
  };
  const std::vector<Case> cases = {
      {"X a pixel in the drawing colour", "!|c0C|X" + m(10) + m(20), {{10, 20, 12}, {11, 20, 0}}},
      {"L a line, both ends",
       "!|L" + m(10) + m(10) + m(20) + m(15),
       {{10, 10, 15}, {20, 15, 15}, {15, 13, 15}}},
      {"= a dotted line: two on, two off",
       "!|=01000001|L" + m(0) + m(5) + m(7) + m(5),
       {{0, 5, 15}, {1, 5, 15}, {2, 5, 0}, {3, 5, 0}, {4, 5, 15}}},
      {"= a user pattern",
       "!|=04" + m(0) + m(254) + "01|L" + m(0) + m(5) + m(15) + m(5),  // 0x00FE: 8 off, 7 on, 1 off
       {{0, 5, 0}, {7, 5, 0}, {8, 5, 15}, {14, 5, 15}, {15, 5, 0}}},
      {"= a thick line is three pixels high",
       "!|=00000003|L" + m(10) + m(10) + m(30) + m(10),
       {{20, 9, 15}, {20, 11, 15}, {20, 12, 0}}},
      {"R a rectangle's border only",
       "!|c0A|R" + m(10) + m(10) + m(20) + m(20),
       {{10, 10, 10}, {20, 20, 10}, {15, 10, 10}, {15, 15, 0}}},
      {"B a bar in the fill colour, no border",
       "!|c0A|S0104|B" + m(10) + m(10) + m(20) + m(20),
       {{10, 10, 4}, {15, 15, 4}, {20, 20, 4}, {21, 15, 0}}},
      {"S the lines pattern: two rows on, two off",
       "!|S0203|B" + m(0) + m(0) + m(7) + m(7),
       {{3, 0, 3}, {3, 1, 3}, {3, 2, 0}, {3, 3, 0}, {3, 4, 3}}},
      {"S the empty pattern is colour 0",
       "!|S0103|B" + m(0) + m(0) + m(9) + m(9) + "|S0003|B" + m(2) + m(2) + m(5) + m(5),
       {{1, 1, 3}, {3, 3, 0}}},
      {"s a pattern of the script's own",
       "!|s" + m(0x80) + m(0) + m(0) + m(0) + m(0) + m(0) + m(0) + m(0) + m(9) + "|B" + m(0) + m(0) + m(15) +
           m(15),
       {{0, 0, 9}, {1, 0, 0}, {8, 0, 9}, {0, 8, 9}, {0, 1, 0}}},
      {"C a circle, round on the monitor: its height 350/480 of its width",
       "!|C" + m(100) + m(100) + m(40),
       {{140, 100, 15}, {60, 100, 15}, {100, 100 - art::RipGraphics::round_y(40), 15}, {100, 100, 0}}},
      {"O an oval's arc from 0 to 90 degrees",
       "!|O" + m(100) + m(100) + m(0) + m(90) + m(40) + m(20),
       {{140, 100, 15}, {100, 80, 15}, {60, 100, 0}, {100, 120, 0}}},
      {"V the same as O",
       "!|V" + m(100) + m(100) + m(90) + m(180) + m(40) + m(20),
       {{60, 100, 15}, {100, 80, 15}, {140, 100, 0}}},
      {"A an arc of a circle, counter-clockwise",
       "!|A" + m(100) + m(100) + m(180) + m(360) + m(30),
       {{70, 100, 15},
        {130, 100, 15},
        {100, 100 + art::RipGraphics::round_y(30), 15},
        {100, 100 - art::RipGraphics::round_y(30), 0}}},
      {"o a filled oval: filled, its border in the drawing colour",
       "!|c0E|S0102|o" + m(100) + m(100) + m(40) + m(20),
       {{100, 100, 2}, {140, 100, 14}, {100, 80, 14}, {145, 100, 0}}},
      {"I a pie slice: its radii, its arc, filled",
       "!|c0E|S0102|I" + m(100) + m(100) + m(0) + m(90) + m(40),
       {{110, 95, 2}, {120, 100, 14}, {100, 90, 14}, {90, 105, 0}, {140, 100, 14}}},
      {"i an oval pie slice",
       "!|S0105|i" + m(100) + m(100) + m(180) + m(270) + m(40) + m(20),
       {{90, 105, 5}, {110, 95, 0}, {60, 100, 15}}},
      {"Z a curve through its end points",
       "!|Z" + m(10) + m(50) + m(30) + m(10) + m(60) + m(90) + m(80) + m(50) + m(20),
       {{10, 50, 15}, {80, 50, 15}, {45, 10, 0}}},
      {"P a polygon closed",
       "!|P03" + m(10) + m(10) + m(50) + m(10) + m(10) + m(50),
       {{30, 10, 15}, {10, 30, 15}, {30, 30, 15}, {20, 20, 0}}},
      {"l a polyline left open",
       "!|l03" + m(10) + m(10) + m(50) + m(10) + m(10) + m(50),
       {{30, 10, 15}, {30, 30, 15}, {10, 30, 0}}},
      {"p a polygon filled, its border drawn",
       "!|c0C|S0103|p03" + m(10) + m(10) + m(50) + m(10) + m(10) + m(50),
       {{20, 20, 3}, {30, 10, 12}, {40, 40, 0}}},
      {"F a flood fill up to the border colour",
       "!|c0C|R" + m(10) + m(10) + m(50) + m(50) + "|S0106|F" + m(30) + m(30) + "0C",
       {{30, 30, 6}, {11, 11, 6}, {49, 49, 6}, {10, 30, 12}, {60, 30, 0}}},
      {"F a seed on the border fills nothing",
       "!|R" + m(10) + m(10) + m(50) + m(50) + "|S0106|F" + m(10) + m(30) + "0F",
       {{30, 30, 0}}},
      {"W XOR: a line drawn twice is gone, over a bar it changes its colour",
       "!|S0104|B" + m(0) + m(0) + m(9) + m(9) + "|W01|c0F|L" + m(0) + m(5) + m(20) + m(5) + "|L" + m(12) +
           m(7) + m(20) + m(7) + "|L" + m(12) + m(7) + m(20) + m(7),
       {{5, 5, 11}, {15, 5, 15}, {15, 7, 0}}},
      {"v the viewport: coordinates from its corner, nothing drawn outside",
       "!|v" + m(100) + m(100) + m(150) + m(150) + "|L" + m(0) + m(0) + m(100) + m(0),
       {{100, 100, 15}, {150, 100, 15}, {151, 100, 0}, {0, 0, 0}}},
      {"E erases the viewport only",
       "!|S0102|B" + m(0) + m(0) + m(99) + m(99) + "|v" + m(10) + m(10) + m(20) + m(20) + "|E",
       {{15, 15, 0}, {9, 9, 2}, {21, 21, 2}}},
      {"* resets the screen, the viewport and the colour",
       "!|c02|L" + m(0) + m(0) + m(9) + m(0) + "|v" + m(100) + m(100) + m(150) + m(150) + "|*|X" + m(1) +
           m(1),
       {{5, 0, 0}, {1, 1, 15}}},
      {"@ text at a place, the 8x8 font's 'I' in the drawing colour",
       "!|c0B|@" + m(100) + m(100) + "I",
       {{103, 100, 11}, {103, 103, 11}, {100, 103, 0}}},
      {"T text at the position m moved to, which it moves on",
       "!|m" + m(100) + m(100) + "|TI|TI",
       {{103, 101, 15}, {111, 101, 15}}},
      {"Y the text's size",
       "!|Y00000200|@" + m(100) + m(100) + "I",
       {{106, 102, 15}, {107, 107, 15}, {101, 102, 0}}},
      {"Y vertical text reads upwards",
       "!|Y00010100|@" + m(100) + m(100) + "I",
       {{101, 97, 15}, {103, 100, 0}}},
      {"\\| in a text is a bar, not the next command",
       "!|@" + m(100) + m(100) + "\\||X" + m(0) + m(0),
       {{103, 101, 15}, {0, 0, 15}}},
      {"# ends the line's commands", "!|X" + m(0) + m(0) + "|#|X" + m(1) + m(1), {{0, 0, 15}, {1, 1, 0}}},
      {"a line ending in \\ goes on on the next",
       "!|X" + m(0) + m(0) + "|X\\\r\n" + m(1) + m(1),
       {{0, 0, 15}, {1, 1, 15}}},
  };
  for (const Case& c : cases) {
    const art::RipScreen s = draw(c.script);
    for (const Pixel& p : c.pixels) {
      EXPECT_EQ(at(s, p.x, p.y), p.colour) << c.what << ": at " << p.x << "," << p.y;
    }
  }
}

TEST(Rip, PaletteCommandsSetThePaletteRegisters) {
  std::string q = "!|Q";
  for (int i = 0; i < 16; ++i) q += m(63 - i);
  const art::RipScreen all = draw(q + "|a" + m(3) + m(0x26));
  EXPECT_EQ(all.palette[0], 63);
  EXPECT_EQ(all.palette[15], 48);
  EXPECT_EQ(all.palette[3], 0x26);
  EXPECT_EQ(draw(q + "|*").palette, art::rip_default_palette);
}

TEST(Rip, TextLinesAreAnsiInTheTextWindow) {
  // Red on blue "A" at the top left; then the window moved to column 10, row 5, cleared, "B" there.
  const art::RipScreen s = draw("\x1B[1;31;44mA\r\n!|w0A050Z0Z00|e\r\n\x1B[1;31mB\r\n!|g0102\r\nC"s);
  const auto cell_has = [&](int column, int row, int colour) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (at(s, column * 8 + x, row * 8 + y) == colour) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(cell_has(0, 0, 12) && cell_has(0, 0, 1)) << "A in bright red on blue";
  EXPECT_TRUE(cell_has(10, 5, 12)) << "B at the window's corner, the attribute kept";
  EXPECT_TRUE(cell_has(11, 7, 12)) << "C where g put the cursor, from the window's corner";
  EXPECT_FALSE(cell_has(1, 0, 1)) << "a cell no text reached leaves the graphics";
}

TEST(Rip, WhatIsReadPastIsNotedOnceEach) {
  const art::RipScreen s = draw("!|1U0000|1U0000|k|L00|L00\r\n!|Y01000100\r\n");
  ASSERT_EQ(s.notes.size(), 4u);
  EXPECT_NE(s.notes[0].find("level 1"), std::string::npos) << s.notes[0];
  EXPECT_NE(s.notes[1].find("'k' is none of"), std::string::npos) << s.notes[1];
  EXPECT_NE(s.notes[2].find("'L' cut short"), std::string::npos) << s.notes[2];
  EXPECT_NE(s.notes[3].find("stroked fonts"), std::string::npos) << s.notes[3];
  EXPECT_EQ(s.notes[0].rfind("byte offset 1: ", 0), 0u);
}

TEST(Rip, TheRegistryKnowsItByNameShapeAndSauce) {
  const std::string script = "!|L00000A0A\r\n";
  EXPECT_EQ(art::format_of("x.rip", bytes("plain")), art::Format::rip);
  EXPECT_EQ(art::format_of("x", bytes(script)), art::Format::rip);
  EXPECT_EQ(art::format_of("x", bytes("text\r\n!|" + "Kx"s)), art::Format::ansi) << "no command: text";
  std::string sauce = "\x1ASAUCE00" + std::string(35 + 20 + 20, ' ') + "19940517" + std::string(4, '\0');
  sauce += "\x01\x03"s + std::string(4 + 4 + 1 + 1 + 22, '\0');
  EXPECT_EQ(art::format_of("x", bytes("plain" + sauce)), art::Format::rip);
  // Read as a piece, its text is ANSI and its command lines are gone.
  const art::Piece piece = art::read_piece("x.rip", bytes("!|L00000A0A\r\nHI\r\n!|*\r\nTHERE"));
  EXPECT_EQ(piece.format, art::Format::rip);
  EXPECT_EQ(piece.width, 80);
  EXPECT_EQ(piece.at(0, 0).glyph, 'H');
  EXPECT_EQ(piece.at(1, 0).glyph, 'T');
}

std::string fixture() {
  std::ifstream in(PRESENTER_SOURCE_DIR "/tests/data/art/every-command.rip", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The player shows a RIPscrip file in mode 0x10, as the render tool draws it.
TEST(Rip, ThePlayerShowsItInTheEgaModeAsTheRenderToolDrawsIt) {
  const std::string file = fixture();
  ASSERT_FALSE(file.empty());
  auto drive = std::make_shared<hosts::DriveTree>();
  hosts::DriveTree::add(drive->root(), hosts::DriveTree::file("every.rip", {file.begin(), file.end()}));
  pc::Machine machine;
  machine.mount(drive);
  hosts::BytesKeySource keys("\x1B");
  hosts::HeadlessHost host(keys);
  render::Image shown;
  host.on_wait([&](pc::Machine& m) {
    if (shown.pixels.empty()) render::draw_screen(m, {}, shown);
    EXPECT_EQ(m.video().mode, pc::mode_ega_graphics);
  });
  machine.attach(&host);
  common::run_program(machine, play::program);
  std::vector<std::string> notes;
  const render::Image drawn = render_tool::draw_rip_picture(bytes(file), notes);
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);
  EXPECT_EQ(shown.pixels, drawn.pixels);
  EXPECT_EQ(shown.palette, drawn.palette);
  EXPECT_EQ(notes.size(), 1u) << "the level-1 command the fixture holds";
}

// A screen drawn as its bytes arrive, in pieces of any size, ends as the whole file draws it: lines
// joined by a "\\", a line cut off at the end, CR LF and LF, text among the commands.
TEST(Rip, ArrivingInPiecesDrawsWhatTheWholeFileDraws) {
  const std::vector<std::string> scripts = {
      fixture(),
      "!|c0E|L00000A0A\\\r\n|R0B0B1414\r\nTEXT\r\n!|B0505\\\n0909\r\n!|X2020",  // joined, cut off
      "HI\x1b[31m THERE\n!|w00002020\n!\nMORE TEXT\r\n!|Q000102030405060708090A0B0C0D0E3F\\",
  };
  for (std::size_t s = 0; s < scripts.size(); ++s) {
    const art::RipScreen whole = draw(scripts[s]);
    for (const std::size_t piece : {1, 2, 3, 7, 64}) {
      SCOPED_TRACE("script " + std::to_string(s) + ", " + std::to_string(piece) + "-byte pieces");
      art::RipReader reader(bytes(scripts[s]));
      for (std::size_t end = 0; end < reader.size(); end += piece) {
        reader.take(end);
        static_cast<void>(reader.pixels());
      }
      const art::RipScreen arrived = reader.finish();
      EXPECT_EQ(arrived.pixels, whole.pixels);
      EXPECT_EQ(arrived.palette, whole.palette);
      EXPECT_EQ(arrived.notes, whole.notes);
    }
  }
}

// A line of commands is drawn once it has come whole, and text as it comes.
TEST(Rip, ALineOfCommandsIsDrawnOnceItHasArrived) {
  const std::string script = "!|L00000A00\r\nX";
  art::RipReader reader(bytes(script));
  reader.take(script.find('\r'));
  EXPECT_EQ(reader.pixels()[5], 0) << "the line's end has not come";
  reader.take(script.size() - 1);
  EXPECT_EQ(reader.pixels()[5], 15);
  // The X's cell, under the line's row.
  const auto text_pixels = [&] {
    const auto& p = reader.pixels();
    int n = 0;
    for (int y = 1; y < 8; ++y)
      for (int x = 0; x < 8; ++x) n += p[static_cast<std::size_t>(y * art::rip_width + x)] != 0;
    return n;
  };
  EXPECT_EQ(text_pixels(), 0);
  reader.take(script.size());
  EXPECT_GT(text_pixels(), 0) << "the X in the text window's second row";
}

// The player at a line speed: the screen comes in over the retraces, as the commands arrive, and ends
// as the render tool draws the file; Tab shows the record on a text screen and the picture again after.
TEST(Rip, ThePlayerDrawsItAsItArrivesAndTabShowsItsRecord) {
  const std::string file = fixture();
  ASSERT_FALSE(file.empty());
  auto drive = std::make_shared<hosts::DriveTree>();
  hosts::DriveTree::add(drive->root(), hosts::DriveTree::file("every.rip", {file.begin(), file.end()}));

  struct Watching final : pc::Host {
    std::string keys = "\t \x1b";
    std::vector<std::size_t> lit;  // at each retrace in mode 0x10: the pixels not black
    std::vector<render::Image> at_waits;
    std::vector<std::uint8_t> modes;
    std::string record;  // the text screen's characters
    void retrace(pc::Machine& m) override {
      if (m.video().mode != pc::mode_ega_graphics) return;
      render::Image shown;
      render::draw_screen(m, {}, shown);
      lit.push_back(static_cast<std::size_t>(
          std::count_if(shown.pixels.begin(), shown.pixels.end(),
                        [&](std::uint8_t c) { return shown.palette[c] != render::Rgb8{}; })));
    }
    void await_key(pc::Machine& m) override {
      modes.push_back(m.video().mode);
      if (m.video().mode == pc::mode_text) {
        for (std::size_t i = 0; i < pc::text_page_bytes; i += 2)
          record += static_cast<char>(m.video().text_page[i]);
      }
      at_waits.emplace_back();
      render::draw_screen(m, {}, at_waits.back());
      if (keys.empty()) throw pc::ProgramEnd{1};
      m.keyboard().push({static_cast<std::uint8_t>(keys.front()), 0});
      keys.erase(0, 1);
    }
  } host;
  pc::Machine machine;
  machine.mount(drive);
  machine.set_command_tail("/B:9600");
  machine.attach(&host);
  common::run_program(machine, play::program);

  // 1,736 bytes at 960 a second: some 127 retraces, the screen filling as they pass.
  ASSERT_GT(host.lit.size(), 100u);
  // (The last retraces in the mode are those after the record, as the mode set clears the planes.)
  EXPECT_LT(host.lit[host.lit.size() / 4], *std::max_element(host.lit.begin(), host.lit.end()))
      << "a quarter of the way, less is drawn";
  EXPECT_TRUE(std::is_sorted(host.lit.begin(), host.lit.begin() + 10));
  std::vector<std::string> notes;
  const render::Image drawn = render_tool::draw_rip_picture(bytes(file), notes);
  ASSERT_EQ(host.at_waits.size(), 3u);
  EXPECT_EQ(host.at_waits[0].pixels, drawn.pixels) << "arrived: the whole screen";
  EXPECT_EQ(host.at_waits[2].pixels, drawn.pixels) << "back from the record";
  EXPECT_NE(host.record.find(" SAUCE "), std::string::npos);
  EXPECT_NE(host.record.find("every.rip, 1,736 bytes"), std::string::npos) << host.record;
  EXPECT_EQ(host.modes,
            (std::vector<std::uint8_t>{pc::mode_ega_graphics, pc::mode_text, pc::mode_ega_graphics}));
}

}  // namespace
