#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "program_run.h"
#include "viewer/viewer.h"

namespace {

using testing_support::run_with_keys;

const std::string up("\0\x48", 2);
const std::string down("\0\x50", 2);

std::string shown(const common::ScreenText& t) {
  return {reinterpret_cast<const char*>(t.shown().data()), t.shown().size()};
}

// The page a piece leaves when shown on its own: a fresh text mode, then the console.
pc::Video piece_alone(const common::ScreenText& piece) {
  pc::Machine machine;
  common::run_program(machine, [&] { common::show_text(piece); });
  return machine.video();
}

TEST(ViewerPieces, HeadersHaveNoPieceAndEveryOtherRowItsOwn) {
  std::set<std::string> texts;
  for (std::size_t i = 0; i < viewer::catalogue_rows; ++i) {
    const bool header = i == 0 || i == 7 || i == 10 || i == 13 || i == 16 || i == 20;
    EXPECT_EQ(viewer::piece_table[i] == nullptr, header) << "index " << i;
    if (viewer::piece_table[i]) texts.insert(shown(*viewer::piece_table[i]));
  }
  EXPECT_EQ(texts.size(), 19u);
}

TEST(ViewerPieces, EnterShowsThePieceFullScreenAndAnyKeyBringsTheMenuBack) {
  // From the start the bar is on entry 2; after a scroll, on entry 9.
  for (const auto& [before, index] :
       {std::pair{std::string(), 2}, {std::string(down) + down + down + down + down + down + down, 9}}) {
    const auto run = run_with_keys(viewer::program, before + "\rq\x1b");
    ASSERT_EQ(run.status, 0);
    const std::size_t menu = run.waits.size() - 3;  // waits: ..., the menu, the piece, the menu again
    const pc::Video& piece = run.waits[menu + 1].video;
    const pc::Video alone = piece_alone(*viewer::piece_table[index]);
    EXPECT_EQ(piece.text_page, alone.text_page) << "entry " << index;
    EXPECT_TRUE(piece.cursor.visible());
    EXPECT_EQ(run.waits[menu + 2].video.text_page,
              run.waits[menu].video.text_page);  // same entry highlighted
    EXPECT_FALSE(run.waits[menu + 2].video.cursor.visible());
  }
}

TEST(ViewerPieces, EnterOnAHeaderReadsNoKeyAndLeavesTheMenuAsItWas) {
  // Entry 7, a header, on the window's last row after five Downs; entry 0 after two Ups.
  for (const std::string& to_header : {down + down + down + down + down, up + up}) {
    const auto run = run_with_keys(viewer::program, to_header + "\r\x1b");
    EXPECT_EQ(run.status, 0);  // the Escape reached the menu, not a piece
    ASSERT_GE(run.waits.size(), 2u);
    const auto& last = run.waits.back().video;
    EXPECT_EQ(last.text_page, run.waits[run.waits.size() - 2].video.text_page);
    EXPECT_FALSE(last.cursor.visible());
  }
}

TEST(ViewerPieces, DismissingKeyOnlyEndsThePiece) {
  struct Case {
    const char* what;
    std::string keys;
    std::size_t waits;  // key waits in the whole run
    bool piece_again;   // the third wait shows the piece again
  };
  const Case cases[] = {
      {"Escape returns to the menu", "\r\x1b\x1b", 3, false},
      {"a letter", "\rq\x1b", 3, false},
      {"an extended key: its second code is read by the menu as a plain code, so Down does not move",
       std::string("\r\0\x50", 3) + "\x1b", 3, false},
      {"an extended key whose second code is 0x1B leaves the program", std::string("\r\0\x1b", 3), 2, false},
      {"an extended key whose second code is 0x0D shows the piece again",
       std::string("\r\0\x0d", 3) + "\x1b\x1b", 4, true},
  };
  for (const Case& k : cases) {
    const auto run = run_with_keys(viewer::program, k.keys);
    EXPECT_EQ(run.status, 0) << k.what;
    ASSERT_EQ(run.waits.size(), k.waits) << k.what;
    if (k.waits < 3) continue;
    EXPECT_EQ(run.waits[2].video.text_page, run.waits[k.piece_again ? 1 : 0].video.text_page) << k.what;
  }
}

std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ViewerPieces, WalkingTheCatalogueWithRedirectedStreamsPrintsEachPieceAsStored) {
  // The real program, keys from a file on standard input and standard output to a file: up to entry 0,
  // then Enter on every row (and a key to dismiss where a piece shows), Down after each, Escape at the end.
  std::string keys = up + up;
  std::string expected;
  for (std::size_t i = 0; i < viewer::catalogue_rows; ++i) {
    keys += "\r";
    if (viewer::piece_table[i]) {
      keys += " ";
      expected += shown(*viewer::piece_table[i]);
    }
    keys += down;
  }
  keys += "\x1b";
  expected += shown(viewer::exit_text);

  const auto dir = std::filesystem::temp_directory_path() / ("viewer_walk_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "keys", std::ios::binary) << keys;
  const std::string command = std::string("'") + PRESENTER_VIEWER + "' < '" + (dir / "keys").string() +
                              "' > '" + (dir / "shown").string() + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(file_text(dir / "shown"), expected);
  std::filesystem::remove_all(dir);
}

}  // namespace
