// The player on a drive laid out in memory, run headless with scripted keys: the list, the keys that
// move through it, a piece arriving at a line speed, the VGA set as a piece asks, scrolling, the SAUCE
// record, and files it cannot show.
#include "play/play.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "art/home_machines.h"
#include "art/sauce.h"
#include "ball_animation.h"
#include "common/platform.h"
#include "hosts/drive/files.h"
#include "hosts/drive/layout.h"
#include "hosts/drive/tree.h"
#include "hosts/headless.h"
#include "pc/dos_files.h"
#include "pc/fonts.h"
#include "pc/machine.h"
#include "play/launch.h"
#include "program_run.h"

namespace {

using namespace std::string_literals;
using testing_support::attr_at;
using testing_support::row_text;

// A SAUCE record of a character file, after its end-of-file byte.
std::string sauce(const std::string& title, const std::string& author, const std::string& group,
                  int columns = 80, int rows = 25, std::uint8_t flags = 0, const std::string& font = "") {
  const auto padded = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  const auto word = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  std::string r = "\x1ASAUCE00" + padded(title, 35) + padded(author, 20) + padded(group, 20) + "19940517";
  r += std::string(4, '\0');  // file size, unsaid
  r += "\x01\x01"s;           // character, ANSI
  r += word(columns) + word(rows) + word(0) + word(0);
  r += '\0';  // no comments
  r += static_cast<char>(flags);
  std::string f = font;
  f.resize(22, '\0');
  return r + f;
}

std::vector<std::uint8_t> bytes_of(const std::string& s) {
  return {s.begin(), s.end()};
}

// A drive of files by path ("folder/name"), folders made as the paths need them.
std::shared_ptr<hosts::DriveTree> drive_of(const std::vector<std::pair<std::string, std::string>>& files) {
  auto drive = std::make_shared<hosts::DriveTree>();
  for (const auto& [path, bytes] : files) {
    hosts::DriveNode* folder = &drive->root();
    std::string rest = path;
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
      const std::string name = rest.substr(0, slash);
      hosts::DriveNode* child = folder->child(name);
      folder = child ? child : hosts::DriveTree::add(*folder, hosts::DriveTree::folder(name));
    }
    if (!rest.empty()) hosts::DriveTree::add(*folder, hosts::DriveTree::file(rest, bytes_of(bytes)));
  }
  return drive;
}

struct PlayRun {
  int status = -1;
  std::vector<pc::Video> waits;       // the screen at each key wait
  std::vector<std::uint64_t> waited;  // the retrace of each
  std::vector<pc::Video> retraces;    // the screen at every retrace, where asked for
  pc::Video final_video;
  std::vector<std::uint8_t> dac;                  // the DAC at the first wait
  std::vector<std::array<pc::Rgb6, 16>> colours;  // the 16 attribute colours at each wait
  int glyphs_shown = 0;                           // by the character generator at the first wait: 256 or 512
  std::vector<std::uint8_t> shown_a;              // the rows of glyph 'A' the character generator shows then
};

// The headless host, keeping the screen at every retrace where asked, and putting keys into the
// buffer at given retraces as a person pressing them while a piece arrives would.
class RecordingHost final : public pc::Host {
 public:
  RecordingHost(hosts::KeySource& keys, PlayRun& run, bool every_retrace,
                std::vector<std::pair<std::uint64_t, std::uint8_t>> timed_keys)
      : keys_(keys), run_(run), every_retrace_(every_retrace), timed_keys_(std::move(timed_keys)) {}
  void retrace(pc::Machine& m) override {
    if (every_retrace_) run_.retraces.push_back(m.video());
    for (const auto& [at, code] : timed_keys_) {
      if (at == m.retraces()) m.keyboard().push(pc::plain_key(code));
    }
  }
  void await_key(pc::Machine& m) override {
    auto& colours = run_.colours.emplace_back();
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = m.text_colour(static_cast<std::uint8_t>(i));
    if (run_.waits.empty()) {
      for (int i = 0; i < 16; ++i) {
        const pc::Rgb6 c = m.dac().entry(static_cast<std::uint8_t>(i == 6 ? 0x14 : i < 8 ? i : 0x38 + i - 8));
        run_.dac.insert(run_.dac.end(), {c.r, c.g, c.b});
      }
      run_.glyphs_shown = m.text_font().count;
      const auto a = m.text_font().glyph('A');
      run_.shown_a.assign(a.begin(), a.end());
    }
    run_.waits.push_back(m.video());
    run_.waited.push_back(m.retraces());
    if (!hosts::feed_one_key(keys_, m.keyboard())) throw pc::ProgramEnd{pc::end_of_input_status};
  }

 private:
  hosts::KeySource& keys_;
  PlayRun& run_;
  bool every_retrace_;
  std::vector<std::pair<std::uint64_t, std::uint8_t>> timed_keys_;
};

PlayRun run_play(std::shared_ptr<hosts::DriveTree> drive, std::string keys, std::uint32_t baud = 0,
                 bool every_retrace = false, std::vector<std::pair<std::uint64_t, std::uint8_t>> timed = {},
                 bool on_terminal = false) {
  PlayRun run;
  pc::Machine machine;
  machine.mount(std::move(drive));
  machine.set_command_tail(play::command_tail_for(baud, false, on_terminal));
  hosts::BytesKeySource source(std::move(keys));
  RecordingHost host(source, run, every_retrace, std::move(timed));
  machine.attach(&host);
  run.status = common::run_program(machine, play::program);
  run.final_video = machine.video();
  return run;
}

// The name on the list's row `row` (the window's first row is 2).
std::string name_on_row(const pc::Video& v, int row) {
  std::string s = row_text(v, row, 1, 21);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The row the bar is on.
int bar_row(const pc::Video& v) {
  for (int r = 2; r < pc::text_rows - 1; ++r) {
    if (attr_at(v, r, 0) == play::bar_attribute) return r;
  }
  return -1;
}

bool screen_has(const pc::Video& v, const std::string& text, int rows = pc::text_rows) {
  for (int r = 0; r < rows; ++r) {
    if (row_text(v, r).find(text) != std::string::npos) return true;
  }
  return false;
}

const std::vector<std::pair<std::string, std::string>> small_pack = {
    {"zeta.ans", "ZZZ" + sauce("Zeta rising", "Ann", "GRP")},
    {"Alpha.ans", "AAA"},
    {"beta/inner.ans", "III"},
    {"Archive/deep/x.ans", "XXX"},
};

TEST(Play, TheListHasFoldersFirstThenFilesByNameWithoutRegardToCaseAndTheirRecords) {
  const PlayRun run = run_play(drive_of(small_pack), "");
  ASSERT_FALSE(run.waits.empty());
  const pc::Video& v = run.waits[0];
  EXPECT_EQ(name_on_row(v, 2), "Archive\\");
  EXPECT_EQ(name_on_row(v, 3), "beta\\");
  EXPECT_EQ(name_on_row(v, 4), "Alpha.ans");
  EXPECT_EQ(name_on_row(v, 5), "zeta.ans");
  EXPECT_NE(row_text(v, 5).find("Zeta rising"), std::string::npos);
  EXPECT_NE(row_text(v, 5).find("Ann"), std::string::npos);
  EXPECT_NE(row_text(v, 5).find("GRP"), std::string::npos);
  EXPECT_NE(row_text(v, 2).find("<DIR>"), std::string::npos);
  EXPECT_EQ(bar_row(v), 2);  // on the first entry
  EXPECT_NE(row_text(v, 24).find("Enter"), std::string::npos);
  EXPECT_EQ(run.status, pc::end_of_input_status);
  // Names whose order differs by case: "b" before "C" as "B" is before "C", and "a" before "B".
  const PlayRun mixed = run_play(
      drive_of({{"b.ans", "b"}, {"A.ans", "A"}, {"C.ans", "C"}, {"B/x.ans", "x"}, {"a/x.ans", "x"}}), "");
  ASSERT_FALSE(mixed.waits.empty());
  std::vector<std::string> names;
  for (int row = 2; row < 7; ++row) names.push_back(name_on_row(mixed.waits[0], row));
  EXPECT_EQ(names, (std::vector<std::string>{"a\\", "B\\", "A.ans", "b.ans", "C.ans"}));
  // Above the hints, the whole record of the entry under the bar, which the columns cut.
  const PlayRun on_zeta = run_play(drive_of(small_pack), "z");
  EXPECT_NE(row_text(on_zeta.waits.back(), 23).find("Zeta rising \xC4 by Ann of GRP, 1994-05-17"),
            std::string::npos);
}

TEST(Play, KeysMoveTheBarEnterFoldersAndEscapeComesBackOntoTheFolderLeft) {
  struct Case {
    std::string keys;
    std::string header;  // the folder the title shows
    std::string on_bar;
  };
  const std::vector<Case> cases = {
      {"", "C:\\ ", "Archive\\"},
      {"\0\x50"s, "C:\\ ", "beta\\"},
      {"\0\x4F"s, "C:\\ ", "zeta.ans"},
      {"\0\x4F\0\x47"s, "C:\\ ", "Archive\\"},
      {"\0\x51"s, "C:\\ ", "zeta.ans"},  // a page down stops at the last entry
      {"z", "C:\\ ", "zeta.ans"},
      {"a", "C:\\ ", "Alpha.ans"},  // the next name after the bar with the letter
      {"aa", "C:\\ ", "Archive\\"},
      {"\r", "C:\\Archive\\ ", "deep\\"},
      {"\r\r", "C:\\Archive\\deep\\ ", "x.ans"},
      {"\0\x50\r\x1b"s, "C:\\ ", "beta\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    const PlayRun run = run_play(drive_of(small_pack), c.keys);
    ASSERT_FALSE(run.waits.empty());
    const pc::Video& v = run.waits.back();
    EXPECT_NE(row_text(v, 0).find(c.header), std::string::npos) << row_text(v, 0);
    EXPECT_EQ(name_on_row(v, bar_row(v)), c.on_bar);
  }
}

TEST(Play, EscapeInTheTopFolderLeavesWithTheCredit) {
  const PlayRun run = run_play(drive_of(small_pack), "\x1b");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(row_text(run.final_video, 0).find("Thanks"), std::string::npos);
}

TEST(Play, AFileNamedAloneIsShownAtOnceAndEscapeLeaves) {
  const PlayRun run = run_play(drive_of({{"one.ans", "HELLO\r\nWORLD"}}), "\x1b");
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(row_text(run.waits[0], 0, 0, 5), "HELLO");
  EXPECT_EQ(row_text(run.waits[0], 1, 0, 5), "WORLD");
  EXPECT_EQ(run.status, 0);
}

TEST(Play, AFolderNamedAloneIsTheTopOfTheList) {
  const PlayRun run = run_play(drive_of({{"pack/a.ans", "A"}, {"pack/b.ans", "B"}}), "\x1b");
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_NE(row_text(run.waits[0], 0).find("C:\\pack\\"), std::string::npos);
  EXPECT_EQ(name_on_row(run.waits[0], 2), "a.ans");
  EXPECT_EQ(run.status, 0);  // Escape there leaves
}

TEST(Play, NAndPGoToTheNextAndPreviousFileRoundTheFolder) {
  const auto drive = [] { return drive_of({{"a.ans", "AAA"}, {"b.ans", "BBB"}, {"sub/c.ans", "CCC"}}); };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\0\x50\r"s, "AAA"},
      {"\0\x50\rn"s, "BBB"},
      {"\0\x50\rnn"s, "AAA"},
      {"\0\x50\rp"s, "BBB"},
  };
  for (const auto& [keys, shown] : cases) {
    SCOPED_TRACE(testing::PrintToString(keys));
    const PlayRun run = run_play(drive(), keys);
    EXPECT_EQ(row_text(run.waits.back(), 0, 0, 3), shown);
  }
}

// A piece of `n` bytes of text with no record: rows of 79 letters and CR LF.
std::string text_of(std::size_t n) {
  std::string s;
  while (s.size() < n) s += (s.size() % 81 == 79) ? '\r' : (s.size() % 81 == 80) ? '\n' : 'x';
  return s;
}

TEST(Play, APieceArrivesInItsSizeOverTheLineRateOfTenBitsAByte) {
  const std::string piece = text_of(1200);
  const std::uint64_t at_once = run_play(drive_of({{"p.ans", piece}}), "").waited.at(0);
  for (const std::uint32_t baud : {2400u, 14400u, 300u}) {
    SCOPED_TRACE(baud);
    const PlayRun run = run_play(drive_of({{"p.ans", piece}}), "", baud);
    const double expected = 1200.0 * 10 / baud * 70;  // retraces
    EXPECT_NEAR(static_cast<double>(run.waited.at(0) - at_once), expected, 2.0);
    EXPECT_EQ(row_text(run.waits[0], 0, 0, 3), "xxx");
  }
}

TEST(Play, KeysWhileAPieceArrivesPauseChangeTheSpeedOrSkipToTheEnd) {
  const std::string piece = text_of(1200);  // 350 retraces at 2400
  const auto first_wait = [&](std::vector<std::pair<std::uint64_t, std::uint8_t>> keys) {
    const PlayRun run = run_play(drive_of({{"p.ans", piece}}), "", 2400, false, std::move(keys));
    EXPECT_EQ(row_text(run.waits.at(0), 0, 0, 3), "xxx");
    EXPECT_NE(row_text(run.waits.at(0), 13).find("xxx"), std::string::npos);  // drawn to the end
    return static_cast<double>(run.waited.at(0));
  };
  const double plain = first_wait({});
  EXPECT_LT(first_wait({{20, 'x'}}), plain - 300);                   // skipped
  EXPECT_NEAR(first_wait({{20, ' '}, {120, ' '}}), plain + 100, 3);  // paused for 100 retraces
  EXPECT_LT(first_wait({{20, '+'}}), plain - 100);                   // on at 4800
  EXPECT_GT(first_wait({{20, '-'}}), plain + 300);                   // on at 1200
}

TEST(Play, AnAnimationShowsEveryStateAtNineThousandSixHundred) {
  // A ball crossing row 5: drawn, held by cursor saves and restores that draw nothing, erased, moved on.
  const std::string animation = "\x1b[2J" + testing_support::ball_crossing_row_five();
  const PlayRun run = run_play(drive_of({{"ball.ans", animation}}), "", 9600, true);
  for (int x = 1; x <= 8; ++x) {
    SCOPED_TRACE(x);
    const auto ball_at = [&](const pc::Video& v) {
      return row_text(v, 4, 0, 10) == std::string(static_cast<std::size_t>(x - 1), ' ') + "O" +
                                          std::string(static_cast<std::size_t>(10 - x), ' ');
    };
    EXPECT_TRUE(std::any_of(run.retraces.begin(), run.retraces.end(), ball_at));
  }
  EXPECT_EQ(row_text(run.waits.at(0), 4, 0, 10), std::string(10, ' '));
}

std::string rows_of(int count) {
  std::string s;
  for (int r = 0; r < count; ++r) {
    char line[16];
    std::snprintf(line, sizeof line, "ROW %02d\r\n", r);
    s += line;
  }
  return s;
}

// PCBoard and Avatar arrive through their streams as ANSI does, byte by byte and their codes as they
// come: what a later code clears or draws over is seen first, and a move draws out of order.
TEST(Play, PcBoardAndAvatarArriveAsStreamsAtTwentyFourHundred) {
  struct Case {
    const char* name;
    std::string text;
    // Seen at some retrace as the piece arrives, though the piece drawn at its end has none of it.
    std::string passing;
    int passing_row;
  };
  const std::string lines = rows_of(20);
  for (const Case& c : std::initializer_list<Case>{
           {"p.pcb", "@X1Ffirst screen" + lines + "@CLS@@X0Esecond", "first screen", 0},
           // ^V^H to row 12 draws "late" there while rows 0-11 are blank, then ^V^H to the top.
           {"p.avt", "\x16\x08\x0C\x01late\x16\x08\x01\x01" + lines, "late", 11},
       }) {
    SCOPED_TRACE(c.name);
    const std::uint64_t at_once = run_play(drive_of({{c.name, c.text}}), "").waited.at(0);
    const PlayRun run = run_play(drive_of({{c.name, c.text}}), "", 2400, true);
    const double expected = static_cast<double>(c.text.size()) * 10 / 2400 * 70;  // retraces
    EXPECT_NEAR(static_cast<double>(run.waited.at(0) - at_once), expected, 2.0);
    const auto passing = [&](const pc::Video& v) {
      return row_text(v, c.passing_row, 0, static_cast<int>(c.passing.size())) == c.passing &&
             row_text(v, 0, 0, 6) != "ROW 00";
    };
    EXPECT_TRUE(std::any_of(run.retraces.begin(), run.retraces.end(), passing));
    EXPECT_FALSE(passing(run.waits.at(0)));
  }
  const PlayRun pcb =
      run_play(drive_of({{"p.pcb", "@X1Ffirst screen" + lines + "@CLS@@X0Esecond"}}), "", 2400);
  EXPECT_EQ(row_text(pcb.waits.at(0), 0, 0, 6), "second");
  EXPECT_EQ(attr_at(pcb.waits.at(0), 0, 0), 0x0E);
}

TEST(Play, APieceTallerOrWiderThanTheScreenScrolls) {
  struct Case {
    std::string keys;
    std::string top_row;
  };
  const std::string tall = rows_of(60);
  for (const Case& c : std::vector<Case>{{"", "ROW 00"},
                                         {"\0\x4F"s, "ROW 35"},
                                         {"\0\x51"s, "ROW 25"},  // a whole screen
                                         {"\0\x51\0\x49"s, "ROW 00"},
                                         {"\0\x50\0\x50"s, "ROW 02"},
                                         {"\0\x48"s, "ROW 00"}}) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    const PlayRun run = run_play(drive_of({{"tall.ans", tall}}), c.keys);
    EXPECT_EQ(row_text(run.waits.back(), 0, 0, 6), c.top_row);
    EXPECT_EQ(row_text(run.waits.back(), 24, 0, 4), "ROW ");  // no hints: the piece fills the screen
  }
  // Seven Rights move 56 columns; an eighth and ninth stop where the piece's last column is the screen's.
  const std::string wide = std::string(100, '.') + "FAR" + sauce("Wide", "", "", 160, 1);
  std::string rights;
  for (int i = 0; i < 7; ++i) rights += "\0\x4D"s;
  EXPECT_EQ(row_text(run_play(drive_of({{"wide.ans", wide}}), rights).waits.back(), 0, 44, 47), "FAR");
  EXPECT_EQ(row_text(run_play(drive_of({{"wide.ans", wide}}), rights + rights).waits.back(), 0, 20, 23),
            "FAR");
  // Ctrl-End and Ctrl-Home: the right and left edges at once; Ctrl-Right a whole screen across.
  EXPECT_EQ(row_text(run_play(drive_of({{"wide.ans", wide}}), "\0\x75"s).waits.back(), 0, 20, 23), "FAR");
  EXPECT_EQ(row_text(run_play(drive_of({{"wide.ans", wide}}), "\0\x75\0\x77"s).waits.back(), 0, 0, 3), "...");
  EXPECT_EQ(row_text(run_play(drive_of({{"wide.ans", wide}}), "\0\x74"s).waits.back(), 0, 20, 23), "FAR");
}

// Where the view is over a piece larger than the screen is said while it moves: on the last row over
// the piece, or at the end of the hints where there are any.
TEST(Play, ScrollingSaysWhereTheViewIs) {
  const PlayRun tall = run_play(drive_of({{"tall.ans", rows_of(60)}}), "\0\x50\0\x50"s + "x");
  ASSERT_GE(tall.waits.size(), 4u);
  EXPECT_TRUE(screen_has(tall.waits[2], "row 3 of 60")) << row_text(tall.waits[2], 24);
  EXPECT_FALSE(screen_has(tall.waits[3], "of 60")) << "gone with a key that moves nothing";
  const std::string wide = std::string(100, '.') + "FAR" + sauce("Wide", "", "", 160, 1);
  const PlayRun across = run_play(drive_of({{"wide.ans", wide}}), "\0\x4D"s);
  EXPECT_TRUE(screen_has(across.waits.back(), "row 1 of 1, column 9 of 160"));
}

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(PRESENTER_SOURCE_DIR) + "/tests/data/art/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Play, TheVgaIsSetAsThePieceAsks) {
  {
    const PlayRun run = run_play(drive_of({{"ice.ans", fixture("ice.ans")}}), "");
    EXPECT_FALSE(run.waits.at(0).blink);
  }
  {
    const PlayRun run = run_play(drive_of({{"vga50.ans", fixture("vga50-866.ans")}}), "");
    EXPECT_EQ(run.waits.at(0).rows, 50);
    EXPECT_EQ(run.waits.at(0).font_height, 8);
  }
  {
    const PlayRun run = run_play(drive_of({{"own.xb", fixture("palette-font-8x14.xb")}}), "");
    EXPECT_EQ(run.waits.at(0).rows, 28);
    // The file's palette in the DAC entries the 16 text colours show, not the standard one.
    PlayRun standard = run_play(drive_of({{"plain.ans", "x"}}), "");
    EXPECT_NE(run.dac, standard.dac);
  }
  {
    const PlayRun run = run_play(drive_of({{"512.xb", fixture("compressed-512.xb")}}), "");
    EXPECT_EQ(run.glyphs_shown, 512);  // attribute bit 3 choosing the second 256
  }
}

TEST(Play, TabShowsTheRecordAndHintsFollowWhereThereIsRoom) {
  const PlayRun run =
      run_play(drive_of({{"a.ans", "AAA" + sauce("Zeta rising", "Ann", "GRP")}, {"b.ans", "B"}}), "\r\t");
  ASSERT_GE(run.waits.size(), 3u);
  const pc::Video& piece = run.waits[1];
  EXPECT_NE(row_text(piece, 24).find("Tab"), std::string::npos);  // a piece of one row leaves room
  const pc::Video& record = run.waits[2];
  EXPECT_TRUE(screen_has(record, "Title    Zeta rising"));
  EXPECT_TRUE(screen_has(record, "Author   Ann"));
  EXPECT_TRUE(screen_has(record, "Group    GRP"));
  EXPECT_TRUE(screen_has(record, "Date     1994-05-17"));
}

// A piece drawn in the Amiga's Topaz is shown in it, and its record says which font stands in for the
// one it names.
TEST(Play, AnAmigaPieceIsShownInTopazAndItsRecordSaysSo) {
  const PlayRun run = run_play(drive_of({{"topaz.ans", fixture("amiga-topaz.ans")}}), "\t");
  ASSERT_GE(run.waits.size(), 2u);
  const auto topaz_a = pc::fonts::amiga_topaz_8x16.glyph('A');
  EXPECT_EQ(run.shown_a, std::vector<std::uint8_t>(topaz_a.begin(), topaz_a.end()));
  EXPECT_TRUE(screen_has(run.waits[1], "Font     Amiga Topaz 2+"));
  EXPECT_TRUE(screen_has(run.waits[1], "not carried: drawn in the Amiga's Topaz"));
}

TEST(Play, AFileItCannotShowGivesALineAndTheListStays) {
  std::string random;
  unsigned seed = 7;
  for (int i = 0; i < 5000; ++i) random += static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  const std::string bad_xbin = "XBIN\x1a\0\0\x19\0\x10\0"s;  // a width of 0
  const std::string huge(play::largest_file + 1, 'x');
  struct Case {
    std::string name, bytes, said;
  };
  for (const Case& c : std::vector<Case>{{"bad.xb", bad_xbin, "cannot be shown"},
                                         {"huge.ans", huge, "files of up to"},
                                         {"noise.bin", random, ""}}) {
    SCOPED_TRACE(c.name);
    const PlayRun run = run_play(drive_of({{c.name, c.bytes}, {"other.ans", "O"}}), "\r\x1b\x1b");
    ASSERT_GE(run.waits.size(), 3u);
    if (!c.said.empty()) {
      EXPECT_TRUE(screen_has(run.waits[1], c.said));
    }
    EXPECT_EQ(name_on_row(run.waits[2], bar_row(run.waits[2])), c.name);  // back on the list, the bar there
    EXPECT_EQ(run.status, 0);
  }
}

TEST(Play, TheCommandLine) {
  using Kind = hosts::CommandLine::Kind;
  struct Case {
    std::vector<const char*> arguments;
    Kind kind;
    std::uint32_t baud;
    std::size_t paths;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"a.ans"}, Kind::run, 0, 1, ""},
      {{"--baud", "2400", "a", "b"}, Kind::run, 2400, 2, ""},
      {{"--baud=115200", "a"}, Kind::run, 115200, 1, ""},
      {{"--dos", "--baud", "300", "a"}, Kind::run, 300, 1, ""},
      {{"--", "--baud"}, Kind::run, 0, 1, ""},
      {{"--help"},
       Kind::help,
       0,
       0,
       "usage: play [--help] [--version] [--no-sound] [--baud N] [--dos] PATH..."},
      {{"--version"}, Kind::version, 0, 0, "play 1.0"},
      {{}, Kind::refused, 0, 0, "play: name the files"},
      {{"--baud", "299", "a"}, Kind::refused, 0, 0, "300 to 115200"},
      {{"--baud", "0x960", "a"}, Kind::refused, 0, 0, "not '0x960'"},
      {{"a", "--baud"}, Kind::refused, 0, 0, "--baud needs a speed"},
      {{"--loud", "a"}, Kind::refused, 0, 0, "takes no option --loud"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const auto read = play_host::read_arguments(c.arguments, "1.0");
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.arguments.baud, c.baud);
    EXPECT_EQ(read.arguments.paths.size(), c.paths);
    EXPECT_NE(read.text.find(c.said), std::string::npos) << read.text;
  }
  // The option every program on a display takes.
  const auto quiet = play_host::read_arguments(std::vector<const char*>{"--no-sound", "a"}, "1.0");
  EXPECT_EQ(quiet.kind, Kind::run);
  EXPECT_TRUE(quiet.arguments.no_sound);
  EXPECT_EQ(quiet.arguments.paths.size(), 1u);
  // --dos reaches the player through its command tail.
  EXPECT_TRUE(play_host::read_arguments(std::vector<const char*>{"--dos", "a"}, "1.0").arguments.dos);
  EXPECT_EQ(play_host::command_tail(2400, true), "/B:2400 /D");
  EXPECT_TRUE(play::read_command_tail("/B:2400 /D").dos);
  EXPECT_FALSE(play::read_command_tail("/B:2400").dos);
}

}  // namespace

namespace {

TEST(FilesDrive, PathsMakeFoldersAndWhatCannotBeThereIsLeftOut) {
  const auto bytes = [](const char* s) { return hosts::Bytes(s, s + std::strlen(s)); };
  hosts::FilesDrive made = hosts::drive_of_files({
      {"pack/one.ans", bytes("1")},
      {"pack\\deep\\two.ans", bytes("2")},
      {"./three.ans", bytes("3")},
      {"PACK/ONE.ANS", bytes("again")},   // named as another but for case
      {"../out.ans", bytes("out")},       // climbs
      {"three.ans/inside", bytes("no")},  // inside a file
      {"//", bytes("")},                  // no name
  });
  pc::DosFiles files;
  files.mount(made.drive);
  const auto read = [&](const char* path) {
    const auto opened = files.open(path, pc::open_read);
    if (!opened.ok()) return std::string("(none)");
    std::array<std::uint8_t, 8> got{};
    const auto n = files.read(opened.value, got);
    files.close(opened.value);
    return std::string(got.begin(), got.begin() + n.value);
  };
  EXPECT_EQ(read("PACK\\ONE.ANS"), "1");
  EXPECT_EQ(read("pack\\deep\\two.ans"), "2");
  EXPECT_EQ(read("three.ans"), "3");
  EXPECT_EQ(read("out.ans"), "(none)");
  ASSERT_EQ(made.lines.size(), 4u);
  EXPECT_NE(made.lines[0].find("PACK/ONE.ANS: named as another"), std::string::npos);
  EXPECT_NE(made.lines[1].find("../out.ans: a path that climbs"), std::string::npos);
  EXPECT_NE(made.lines[2].find("three.ans/inside: inside three.ans, which is a file"), std::string::npos);
  EXPECT_NE(made.lines[3].find("//: no name"), std::string::npos);
}

}  // namespace

namespace {

// A file of 4 GiB and more is listed by its size (the size column's arithmetic ran over 32 bits and
// showed "0K"), and the message that it is too large stays inside its box, broken into lines.
TEST(Play, AFileOfFourGibibytesIsListedAndRefusedWithinTheBox) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "play-huge-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path top = pattern;
  { std::ofstream(top / "huge.ans") << "x"; }
  fs::resize_file(top / "huge.ans", (4ull << 30) + 100);  // sparse: nothing written
  const std::vector<fs::path> named{top};
  auto laid = hosts::lay_out_drive(named);
  const PlayRun run = run_play(laid.drive, "\r\x1b\x1b");
  fs::remove_all(top);
  ASSERT_GE(run.waits.size(), 2u);
  EXPECT_TRUE(screen_has(run.waits[0], "4,096M"));
  const pc::Video& box = run.waits[1];
  int border_rows = 0;
  std::string text;
  for (int r = 0; r < pc::text_rows; ++r) {
    const std::string row = row_text(box, r);
    const auto left = row.find('\xBA'), right = row.rfind('\xBA');
    if (left == std::string::npos || left == right) continue;
    ++border_rows;
    text += row.substr(left + 1, right - left - 1);
  }
  EXPECT_GE(border_rows, 2);
  EXPECT_NE(text.find("4,294,967,295 bytes"), std::string::npos) << text;
  EXPECT_NE(text.find("16,777,216"), std::string::npos) << text;
}

}  // namespace

namespace {

// The ball of the animation above, with no line speed asked for.
std::string ball_animation() {
  return "\x1b[2J" + testing_support::ball_crossing_row_five();
}

// An animation arrived at once showed only its last frame: without --baud it arrives at 9600 bits a
// second, whether SAUCE says it is one or its text goes back over itself; a still piece, at once.
TEST(Play, AnAnimationArrivesAtItsPaceWithNoSpeedAsked) {
  struct Case {
    const char* name;
    std::string bytes;
    bool animated;
  };
  const std::string still = text_of(1200);
  const std::string layered = text_of(400) + "\x1b[1;1H" + text_of(400);  // a second layer, drawn once
  std::string record = sauce("Moving", "", "", 80, 25);
  record[96] = 2;  // the file type: an ANSiMation
  const Case cases[] = {
      {"ball.ans", ball_animation(), true},
      {"saucy.ans", still + record, true},
      {"still.ans", still, false},
      {"layered.ans", layered, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t at_once = run_play(drive_of({{"p.ans", "x"}}), "").waited.at(0);
    const PlayRun run = run_play(drive_of({{c.name, c.bytes}}), "");
    const double bytes = static_cast<double>(art::read_sauce(bytes_of(c.bytes)).data_end);
    if (c.animated) {
      EXPECT_NEAR(static_cast<double>(run.waited.at(0) - at_once), bytes * 10 / 9600 * 70, 3.0);
    } else {
      EXPECT_LT(run.waited.at(0) - at_once, 3u);
    }
  }
}

// R plays the piece again from its start; a speed chosen with + or - stays for the pieces after, where
// N went back to the command line's.
TEST(Play, RReplaysAndTheSpeedChosenStays) {
  const std::string piece = text_of(1200);  // 350 retraces at 2400
  const PlayRun replayed = run_play(drive_of({{"p.ans", piece}}), "r", 2400);
  ASSERT_GE(replayed.waited.size(), 2u);
  EXPECT_NEAR(static_cast<double>(replayed.waited[1] - replayed.waited[0]), 350, 3);
  // + once drawn: 4800 for the next piece (175 retraces); N then takes the next file.
  const PlayRun kept = run_play(drive_of({{"a.ans", piece}, {"b.ans", piece}}), "\r+n", 2400);
  ASSERT_GE(kept.waited.size(), 4u);
  EXPECT_NEAR(static_cast<double>(kept.waited[3] - kept.waited[2]), 175, 3);
}

}  // namespace

namespace {

// A column longer than its place is cut with a mark (») in its last cell, where it was cut with no sign.
TEST(Play, TheListsColumnsMarkWhatTheyCut) {
  const std::string record =
      sauce("A title far longer than its column", "An author named long", "Groupname!!", 80, 25);
  const PlayRun run =
      run_play(drive_of({{"a name of twenty-five.ans", "x" + record}, {"short.ans", "y"}}), "");
  const pc::Video& v = run.waits.at(0);
  EXPECT_EQ(row_text(v, 2, 1, 21), "a name of twenty-fi\xAF");
  EXPECT_EQ(row_text(v, 2, 22, 46), "A title far longer than\xAF");
  EXPECT_EQ(row_text(v, 2, 47, 61), "An author nam\xAF");
  EXPECT_EQ(row_text(v, 2, 62, 72), "Groupname\xAF");
  EXPECT_EQ(name_on_row(v, 3), "short.ans");  // what fits, as it is
}

}  // namespace

namespace {

// A pack holds pictures, texts and files of other kinds beside its art: a picture is shown in mode 0x13
// in its own colours, a text as text, an archive or a program said for what it is (a ZIP's headers were
// drawn as ANSI).
TEST(Play, PicturesTextsAndOtherFilesAreShownForWhatTheyAre) {
  // A 4x2 PNG, its left half red and its right half blue, made with libpng's writer.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 4;
  image.height = 2;
  image.format = PNG_FORMAT_RGB;
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255,
                                 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels, 0, nullptr));
  std::string png(size, '\0');
  ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr));
  png.resize(size);

  const PlayRun run = run_play(drive_of({{"logo.png", png},
                                         {"readme.txt", "Read me, plain text.\r\n"},
                                         {"zipped", "PK\x03\x04" + std::string(40, '\0')},
                                         {"tool.exe", "MZ" + std::string(200, '\x01')}}),
                               "\r\x1b\0\x50\r\x1b\0\x50\r\x1b\0\x50\r\x1b"s);
  // The list sorts: logo.png, readme.txt, tool.exe, zipped.
  // Each file: shown, back on the list, the bar moved down.
  ASSERT_GE(run.waits.size(), 11u);
  const pc::Video& picture = run.waits[1];
  ASSERT_EQ(picture.mode, pc::mode_graphics);
  // Scaled to fit at its shape: 4x2 is 320 wide and 160 of 240 tall, 133 rows of the 200, centred.
  const auto at = [&](int x, int y) { return picture.frame_buffer[static_cast<std::size_t>(y * 320 + x)]; };
  EXPECT_EQ(at(10, 0), 0) << "the border above, black";
  EXPECT_NE(at(10, 100), at(310, 100)) << "red and blue";
  EXPECT_EQ(at(10, 100), at(150, 100));
  EXPECT_TRUE(screen_has(run.waits[4], "Read me, plain text."));
  EXPECT_TRUE(screen_has(run.waits[7], "a DOS or Windows program"));
  EXPECT_TRUE(screen_has(run.waits[10], "a ZIP archive"));
}

}  // namespace

namespace {

// On a terminal, whose screen is drawn in the terminal's own font, a piece with a font of its own is
// marked on the hints' row and in its record; in a window nothing is said. A font the PC carries (a
// home computer's) the terminal shows as its characters: nothing is said, and the hints over it are in
// its glyphs.
TEST(Play, ATerminalSaysItCannotShowAPiecesOwnFont) {
  const std::string own = fixture("palette-font-8x14.xb");
  const PlayRun terminal = run_play(drive_of({{"own.xb", own}}), "\t", 0, false, {}, true);
  ASSERT_GE(terminal.waits.size(), 2u);
  EXPECT_TRUE(screen_has(terminal.waits[0], "not in a terminal", terminal.waits[0].rows));  // 28 rows of 8x14
  EXPECT_TRUE(screen_has(terminal.waits[1], "This terminal shows its own font"));
  const PlayRun window = run_play(drive_of({{"own.xb", own}}), "\t");
  EXPECT_FALSE(screen_has(window.waits[0], "not in a terminal"));
  const PlayRun plain = run_play(drive_of({{"plain.ans", "x"}}), "", 0, false, {}, true);
  EXPECT_FALSE(screen_has(plain.waits[0], "not in a terminal"))
      << "code page 437's glyphs are the terminal's";
  const PlayRun atari = run_play(drive_of({{"screen.ata", fixture("screen.ata")}}), "", 0, false, {}, true);
  ASSERT_GE(atari.waits.size(), 1u);
  EXPECT_FALSE(screen_has(atari.waits[0], "not in a terminal", atari.waits[0].rows));
  EXPECT_TRUE(screen_has(atari.waits[0], "Tab SAUCE", atari.waits[0].rows));
}

}  // namespace

namespace {

// The music a piece carries plays on the PC's speaker as it arrives: the timer's channel 2 set to the
// note's divisor and the speaker's gate on for the note's length, the text waiting for a foreground
// tune (the BBS terminals' ANSI music), going on under a background one.
TEST(Play, AnsiMusicPlaysOnTheSpeakerAsThePieceArrives) {
  struct Seen {
    std::uint64_t first_on = 0, last_on = 0;
    std::uint32_t divisor = 0;
  };
  const auto play = [](const std::string& piece, std::uint64_t& text_done) {
    Seen seen;
    pc::Machine machine;
    machine.mount(drive_of({{"tune.ans", piece}}));
    machine.set_command_tail(play::command_tail_for(115200));
    hosts::BytesKeySource source("\x1b");
    PlayRun run;
    class Watching final : public pc::Host {
     public:
      Watching(hosts::KeySource& keys, Seen& seen, std::uint64_t& done)
          : keys_(keys), seen_(seen), done_(done) {}
      void retrace(pc::Machine& m) override {
        if (m.speaker().enabled()) {
          if (seen_.first_on == 0) seen_.first_on = m.retraces();
          seen_.last_on = m.retraces();
          seen_.divisor = m.speaker().channel().divisor();
        }
        if (done_ == 0 && row_text(m.video(), 0, 0, 4) == "DONE") done_ = m.retraces();
      }
      void await_key(pc::Machine& m) override {
        if (done_ == 0 && row_text(m.video(), 0, 0, 4) == "DONE") done_ = m.retraces();
        if (!hosts::feed_one_key(keys_, m.keyboard())) throw pc::ProgramEnd{pc::end_of_input_status};
      }

     private:
      hosts::KeySource& keys_;
      Seen& seen_;
      std::uint64_t& done_;
    } host(source, seen, text_done);
    machine.attach(&host);
    common::run_program(machine, play::program);
    return seen;
  };
  // A quarter note of octave 4's C at tempo 120: 0.4375 s sounded, 30.6 retraces, then the text.
  std::uint64_t foreground_done = 0;
  const Seen foreground = play(
      "\x1b[MFT120L4C\x0e"
      "DONE",
      foreground_done);
  EXPECT_EQ(foreground.divisor, static_cast<std::uint32_t>(1193182 / 523.25));
  EXPECT_NEAR(static_cast<double>(foreground.last_on - foreground.first_on), 0.4375 * 70, 2.0);
  EXPECT_GE(foreground_done, foreground.last_on) << "the text waits for a foreground tune";
  std::uint64_t background_done = 0;
  const Seen background = play(
      "\x1b[MBT120L4C\x0e"
      "DONE",
      background_done);
  EXPECT_GT(background.last_on, background.first_on);
  EXPECT_LT(background_done, background.last_on) << "a background tune plays under the text";
}

TEST(Play, AHomeComputersScreenIsShownInTheFortyColumnModeInItsFontAndColours) {
  // PETSCII: "A" in white after a clear; ATASCII: an inverted "A".
  struct Case {
    const char* name;
    std::string bytes;
    std::uint8_t glyph;
    std::uint8_t attribute;
    int rows;  // of the piece: the screen's 25 rows hold the hints under the Atari's 24
    const art::Palette& palette;
  };
  const Case cases[] = {
      {"screen.seq",
       "\x93\x05"
       "A",
       0x01, 0x01, 25, art::c64_palette()},
      {"screen.ata", "\x7D\xC1", 0xC1, 0x01, 24, art::atari_palette()},
  };
  for (const Case& c : cases) {
    const PlayRun run = run_play(drive_of({{c.name, c.bytes}}), "\x1b");
    ASSERT_EQ(run.waits.size(), 1u) << c.name;
    const pc::Video& v = run.waits[0];
    EXPECT_EQ(v.mode, pc::mode_text_40) << c.name;
    EXPECT_EQ(v.columns, 40);
    EXPECT_EQ(v.rows, 25);  // 8-row glyphs, each scan line twice
    EXPECT_TRUE(v.eight_dots);
    EXPECT_TRUE(v.double_scan);
    EXPECT_EQ(v.font_height, 8);
    EXPECT_FALSE(v.cursor.visible());
    EXPECT_EQ(v.text_page[v.cell_at(0, 0)], c.glyph) << c.name;
    EXPECT_EQ(v.text_page[v.cell_at(0, 0) + 1], c.attribute) << c.name;
    for (std::size_t i = 0; i < 16; ++i) {
      const pc::Rgb6 shown{run.dac[i * 3], run.dac[i * 3 + 1], run.dac[i * 3 + 2]};
      EXPECT_EQ(shown, c.palette[i]) << c.name << " colour " << i;
    }
  }
}

// The SAUCE box over a home computer's screen was drawn in its palette: the box's blue and bright
// white were the C64's brown and light grey. The box is in the standard colours, the piece's after.
TEST(Play, TheRecordBoxOverAHomeComputersScreenIsInTheStandardColours) {
  for (const auto& [name, bytes, palette] :
       {std::tuple{"screen.seq", std::string("\x93\x05A"), &art::c64_palette()},
        std::tuple{"screen.ata", std::string("\x7D\xC1"), &art::atari_palette()}}) {
    SCOPED_TRACE(name);
    const PlayRun run = run_play(drive_of({{name, bytes}}), "\t \x1b");
    ASSERT_EQ(run.colours.size(), 3u);
    EXPECT_EQ(run.colours[0][1], (*palette)[1]) << "the piece in its own colours";
    for (const std::uint8_t c : std::array<std::uint8_t, 3>{0x01, 0x0B, 0x0F})
      EXPECT_EQ(run.colours[1][c], pc::standard_text_colour(c)) << "the box's";
    EXPECT_EQ(run.colours[2], run.colours[0]) << "the piece's colours again";
  }
}

}  // namespace
