// DOS's file services as a program uses them, through the platform routines, over a drive laid out in
// memory: a file at the root, a long name, a folder with a folder nested in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/drive/tree.h"
#include "pc/dos_paths.h"
#include "pc/machine.h"

namespace {

using pc::DosError;

// Byte i is 7i + 1 modulo 256, so counting(3) is 1, 8, 15. As 7 is odd, no value comes back within
// 256 bytes, and a byte tells where in a small file it was read. A shorter run is the start of a
// longer one.
hosts::Bytes counting(std::size_t n) {
  hosts::Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

// The searches below expect names in the order they are added here, and the sizes and contents are
// checked too, so a change to this layout changes their expected results. The mixed case is needed
// to show that paths match without regard to it.
std::shared_ptr<hosts::DriveTree> sample_drive() {
  auto drive = std::make_shared<hosts::DriveTree>();
  auto& root = drive->root();
  drive->add(root, hosts::DriveTree::file("PIECE.ANS", counting(100)));
  drive->add(root, hosts::DriveTree::file("A Long Name of a Piece.ans", counting(3)));
  drive->add(root, hosts::DriveTree::file("BIG.BIN", counting(70'000)));
  auto* art = drive->add(root, hosts::DriveTree::folder("Art"));
  drive->add(*art, hosts::DriveTree::file("one.ans", counting(10)));
  auto* old = drive->add(*art, hosts::DriveTree::folder("OLD"));
  drive->add(*old, hosts::DriveTree::file("two.bin", counting(5)));
  return drive;
}

// Runs `program` on a machine with the sample drive mounted.
void run(const std::function<void()>& program) {
  // Each call gets a new machine and a new drive, so open handles and file positions never pass
  // from one run to the next.
  pc::Machine m;
  m.mount(sample_drive());
  common::run_program(m, program);
}

TEST(DosFiles, ReadToTheEndSeekAndClose) {
  run([] {
    const auto opened = common::open_file("art\\ONE.ANS");
    ASSERT_TRUE(opened.ok());
    EXPECT_GE(opened.value, 5);  // past the standard handles
    hosts::Bytes got;
    std::uint8_t chunk[3];
    for (;;) {
      // Ten bytes through a chunk of three come as 3, 3, 3 and 1. A short read is no error, and
      // only a count of 0 means the end.
      const auto n = common::read_file(opened.value, chunk);
      ASSERT_TRUE(n.ok());
      if (n.value == 0) break;
      got.insert(got.end(), chunk, chunk + n.value);
    }
    EXPECT_EQ(got, counting(10));

    // Four back from the end of ten bytes is 6. The read of three then moves the position to 9,
    // from which two back is 7.
    EXPECT_EQ(common::seek_file(opened.value, -4, pc::SeekOrigin::end).value, 6u);
    EXPECT_EQ(common::read_file(opened.value, chunk).value, 3);
    EXPECT_EQ(chunk[0], counting(10)[6]);
    EXPECT_EQ(common::seek_file(opened.value, -2, pc::SeekOrigin::current).value, 7u);
    EXPECT_EQ(common::seek_file(opened.value, 2, pc::SeekOrigin::start).value, 2u);
    // Past the end is allowed and reads nothing; before the start is refused and moves nothing.
    EXPECT_EQ(common::seek_file(opened.value, 50, pc::SeekOrigin::start).value, 50u);
    EXPECT_EQ(common::read_file(opened.value, chunk).value, 0);
    EXPECT_EQ(common::seek_file(opened.value, -1, pc::SeekOrigin::start).error, DosError::seek_error);

    EXPECT_EQ(common::close_file(opened.value), DosError::none);
    // A second close must fail instead of passing quietly, since by then the number could belong
    // to another file.
    EXPECT_EQ(common::close_file(opened.value), DosError::invalid_handle);
    EXPECT_EQ(common::read_file(opened.value, chunk).error, DosError::invalid_handle);
    EXPECT_EQ(common::read_file(1, chunk).error, DosError::invalid_handle);  // standard output
  });
}

TEST(DosFiles, OpenFindsPathsAsDosReadsThemAndRefusesTheRest) {
  struct Case {
    const char* path;
    DosError error;
  };
  // A missing last name gives file_not_found, while a missing or unusable folder on the way gives
  // path_not_found. Climbing is judged step by step: two ".." from Art\OLD end at the root and are
  // fine, but two from Art would leave the drive.
  const Case cases[] = {
      {"PIECE.ANS", DosError::none},
      {"piece.ans", DosError::none},
      {"\\Piece.Ans", DosError::none},
      {"a long name of a piece.ANS", DosError::none},
      {"ART/old\\TWO.BIN", DosError::none},
      {"art\\.\\old\\..\\..\\piece.ans", DosError::none},
      {"missing.ans", DosError::file_not_found},
      {"art\\missing.ans", DosError::file_not_found},
      {"nowhere\\piece.ans", DosError::path_not_found},
      {"piece.ans\\x", DosError::path_not_found},  // a file on the way
      {"art", DosError::access_denied},            // a folder
      {"", DosError::access_denied},               // the root
      // Nothing above or beside the drive: ".." out of the root, the host's absolute paths.
      {"..\\piece.ans", DosError::path_not_found},
      {"art\\..\\..\\piece.ans", DosError::path_not_found},
      {"/etc/passwd", DosError::path_not_found},
      {"/proc/self/environ", DosError::path_not_found},
  };
  run([&] {
    for (const Case& c : cases) {
      const auto opened = common::open_file(c.path);
      EXPECT_EQ(opened.error, c.error) << c.path;
      // Closed at once, so that no case depends on how many files earlier ones left open.
      if (opened.ok()) common::close_file(opened.value);
    }
  });
}

TEST(DosFiles, AWriteIsRefusedAsAccessDenied) {
  pc::Machine m;
  m.mount(sample_drive());
  EXPECT_EQ(m.dos_open("piece.ans", pc::open_write).error, DosError::access_denied);
  EXPECT_EQ(m.dos_open("piece.ans", pc::open_read_write).error, DosError::access_denied);
  // A refused open must not keep a handle, or repeated refusals would use up the few there are.
  EXPECT_EQ(m.files().open_files(), 0u);
}

TEST(DosFiles, FifteenFilesOpenAtMostAndAClosedHandleIsTakenAgain) {
  run([] {
    std::vector<common::FileHandle> handles;
    // Fifteen files on top of the five standard handles make the twenty handles a DOS program has
    // by default.
    for (int i = 0; i < 15; ++i) {
      const auto opened = common::open_file("piece.ans");
      ASSERT_TRUE(opened.ok()) << i;
      handles.push_back(opened.value);
    }
    EXPECT_EQ(common::open_file("piece.ans").error, DosError::too_many_open_files);
    // The files stay apart: each its own position.
    std::uint8_t byte = 0;
    // If the two handles shared a position, the read below would give byte 10, which is 71,
    // instead of byte 0, which is 1.
    common::seek_file(handles[3], 10, pc::SeekOrigin::start);
    common::read_file(handles[4], {&byte, 1});
    EXPECT_EQ(byte, counting(100)[0]);
    ASSERT_EQ(common::close_file(handles[7]), DosError::none);
    // The other fourteen are still open, so the freed handle is the one left to give.
    EXPECT_EQ(common::open_file("piece.ans").value, handles[7]);
  });
}

TEST(DosFiles, AReadTakesAtMost65535BytesAndCostsTimeByTheByte) {
  pc::Machine m;
  m.mount(sample_drive());
  common::run_program(m, [] {
    const auto opened = common::open_file("big.bin");
    hosts::Bytes buffer(70'000);
    // DOS takes the byte count in a 16-bit register, so one read stops at 65,535 although the
    // buffer has room for more. The second read gets the remaining 4,465.
    EXPECT_EQ(common::read_file(opened.value, buffer).value, 65'535);
    EXPECT_EQ(common::read_file(opened.value, buffer).value, 70'000 - 65'535);
  });
  // A lower bound, as the open and the calls themselves may take time as well. The two reads
  // together move all 70,000 bytes.
  EXPECT_GE(m.now(), 70'000 * pc::timing::file_byte);
}

// Every name a search finds, with folders marked by a trailing "\".
std::vector<std::string> found(const char* pattern, std::uint8_t attributes, DosError& end) {
  std::vector<std::string> names;
  common::FindArea area;
  // find_first already fills the area with a match, so the name is taken before find_next replaces
  // it.
  DosError error = common::find_first(pattern, attributes, area);
  for (; error == DosError::none; error = common::find_next(area)) {
    names.push_back(area.name + (area.attribute & pc::attribute_folder ? "\\" : ""));
  }
  // The error that ended the loop tells an exhausted search (no_more_files) from one that failed
  // at its first step, such as file_not_found.
  end = error;
  return names;
}

TEST(DosFiles, FindFirstAndNextListAFolderByPatternAndAttribute) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    std::uint8_t attributes;
    Names names;
    DosError end;
  };
  // attribute_folder adds folders to the files and does not leave the files out: "*.*" with 0
  // gives three names, and with the folder bit the same three and Art.
  const Case cases[] = {
      {"*.*", 0, {"PIECE.ANS", "A Long Name of a Piece.ans", "BIG.BIN"}, DosError::no_more_files},
      {"*.*",
       pc::attribute_folder,
       {"PIECE.ANS", "A Long Name of a Piece.ans", "BIG.BIN", "Art\\"},
       DosError::no_more_files},
      {"\\*.ans", 0, {"PIECE.ANS", "A Long Name of a Piece.ans"}, DosError::no_more_files},
      {"art\\*", pc::attribute_folder, {"one.ans", "OLD\\"}, DosError::no_more_files},
      {"ART/OLD/*.BIN", 0, {"two.bin"}, DosError::no_more_files},
      {"art\\o??.*", pc::attribute_folder, {"one.ans", "OLD\\"}, DosError::no_more_files},
      {"*.xyz", 0, {}, DosError::file_not_found},
      {"nowhere\\*.*", 0, {}, DosError::path_not_found},
      {"piece.ans\\*.*", 0, {}, DosError::path_not_found},
      {"..\\*.*", 0, {}, DosError::path_not_found},
  };
  run([&] {
    for (const Case& c : cases) {
      DosError end = DosError::none;
      EXPECT_EQ(found(c.pattern, c.attributes, end), c.names) << c.pattern;
      EXPECT_EQ(end, c.end) << c.pattern;
    }
    // A search goes on from its own area, so a program may walk into a folder in the middle of one.
    common::FindArea outer, inner;
    ASSERT_EQ(common::find_first("art\\*.*", pc::attribute_folder, outer), DosError::none);
    ASSERT_EQ(common::find_first("art\\old\\*.*", 0, inner), DosError::none);
    // The outer search stood at one.ans, so its next match is OLD, even though another search was
    // started in between.
    ASSERT_EQ(common::find_next(outer), DosError::none);
    EXPECT_EQ(outer.name, "OLD");
    // Stepping the outer search must leave the inner area's result as it was.
    EXPECT_EQ(inner.name, "two.bin");
    EXPECT_EQ(inner.size, 5u);
    // Files here carry the read-only attribute, yet the search asked for 0: read-only files are
    // found without being asked for.
    EXPECT_EQ(inner.attribute, pc::attribute_read_only);
  });
}

TEST(DosFiles, WildcardsMatchAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // "*.*" matches even a name with no dot, as DOS programs expect of it. A pattern must cover the
  // whole name, so "*.ans" fails on "piece.ansi", and "?" stands for exactly one character here.
  // In "a*b*c" the stars take "xx" and "yy", and the name must still end in c.
  const Case cases[] = {
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"*", "x", true},
      {"*.ANS", "piece.ans", true},
      {"*.ans", "piece.ansi", false},
      {"?.bin", "a.bin", true},
      {"?.bin", "ab.bin", false},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"Long *", "long name", true},
      {"", "x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pc::dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
