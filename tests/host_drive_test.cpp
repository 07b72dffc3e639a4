// The drive laid out of the paths a user names, over a temporary folder made here: a nested folder,
// links leading in and out, a ZIP and a tar written with libarchive's writer, and bad input of every
// kind the drive must refuse with a line and go on past. Read back as a program reads it, through DOS.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/drive/layout.h"
#include "pc/machine.h"

namespace {

namespace fs = std::filesystem;
using pc::DosError;

struct Member {
  std::string path;
  std::string bytes;
};

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// An archive of `members` in libarchive's `format` (ARCHIVE_FORMAT_ZIP, _TAR_USTAR, ...).
void write_archive(const fs::path& path, int format, const std::vector<Member>& members) {
  archive* a = archive_write_new();
  ASSERT_EQ(archive_write_set_format(a, format), ARCHIVE_OK);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
  for (const Member& m : members) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, m.path.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(m.bytes.size()));
    archive_write_header(a, e);
    archive_write_data(a, m.bytes.data(), m.bytes.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
}

// One tar header block for a member of `name` that claims `size` bytes (octal, as tar writes it).
// (Eleven octal digits: 8 GiB less a byte at most.)
std::string tar_header(const std::string& name, unsigned long long size) {
  std::string block(512, '\0');
  block.replace(0, name.size(), name);
  block.replace(100, 7, "0000644");
  for (int i = 10; i >= 0; --i, size >>= 3)
    block[124 + static_cast<std::size_t>(i)] = static_cast<char>('0' + (size & 7));
  block[156] = '0';
  block.replace(257, 6, std::string("ustar\0", 6));
  block.replace(263, 2, "00");
  block.replace(148, 8, std::string(8, ' '));
  unsigned sum = 0;
  for (unsigned char c : block) sum += c;
  std::snprintf(block.data() + 148, 8, "%06o", sum);
  return block;
}

std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

class HostDrive : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "host-drive-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    top_ = pattern;
    const fs::path named = top_ / "named";
    fs::create_directories(named / "Sub" / "Deeper");
    write_file(named / "a.ans", "hello");
    write_file(named / "Sub" / "b.ans", "bee");
    write_file(named / "Sub" / "Deeper" / "c.bin", "sea");
    write_file(top_ / "secret.txt", "the host's own");
    fs::create_symlink("../secret.txt", named / "out-link");
    fs::create_symlink("a.ans", named / "in-link");
    fs::create_symlink("Sub", named / "folder-link");
    write_archive(named / "pack.zip", ARCHIVE_FORMAT_ZIP,
                  {{"top.ans", "zip top"}, {"inner/deep.ans", "zip deep"}, {"inner/more/x.bin", "zip x"}});
    write_archive(named / "Pack of Pieces.tar", ARCHIVE_FORMAT_TAR_USTAR,
                  {{"t.ans", "tar t"}, {"dir/u.ans", "tar u"}});
  }
  void TearDown() override { fs::remove_all(top_); }

  // The drive laid out of `named`, mounted on a machine, and the lines it gave.
  std::vector<std::string> mount(const std::vector<fs::path>& named, const hosts::DriveCaps& caps = {}) {
    auto laid = hosts::lay_out_drive(named, caps);
    machine_.mount(laid.drive);
    return laid.lines;
  }

  // The whole of a file as a program reads it, or the error opening it gave.
  std::string read(const std::string& path, DosError* error = nullptr) {
    std::string got;
    common::run_program(machine_, [&] {
      const auto opened = common::open_file(path);
      if (error) *error = opened.error;
      if (!opened.ok()) return;
      std::uint8_t chunk[4];
      while (const auto n = common::read_file(opened.value, chunk).value) got.append(chunk, chunk + n);
      common::close_file(opened.value);
    });
    return got;
  }

  std::vector<std::string> names(const std::string& pattern) {
    std::vector<std::string> found;
    common::run_program(machine_, [&] {
      common::FindArea area;
      for (auto e = common::find_first(pattern, pc::attribute_folder, area); e == DosError::none;
           e = common::find_next(area)) {
        found.push_back(area.name);
      }
    });
    return found;
  }

  fs::path top_;
  pc::Machine machine_;
};

bool any_line_has(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != l.npos; });
}

TEST_F(HostDrive, NamedFoldersFilesAndArchivesAreTheDrive) {
  write_archive(top_ / "alone.zip", ARCHIVE_FORMAT_ZIP, {{"z.ans", "alone"}});
  mount({top_ / "named", top_ / "secret.txt", top_ / "alone.zip"});
  EXPECT_EQ(names("*.*"), (std::vector<std::string>{"named", "secret.txt", "alone.zip"}));
  EXPECT_EQ(names("named\\*.*"),
            (std::vector<std::string>{"Pack of Pieces.tar", "Sub", "a.ans", "in-link", "pack.zip"}));
  struct Case {
    const char* path;
    const char* bytes;
  };
  const Case cases[] = {
      {"named\\a.ans", "hello"},
      {"NAMED/sub/deeper/C.BIN", "sea"},
      {"named\\in-link", "hello"},
      {"named\\pack.zip\\top.ans", "zip top"},
      {"named\\pack.zip\\inner\\more\\x.bin", "zip x"},
      {"named\\pack of pieces.tar\\dir\\u.ans", "tar u"},
      {"alone.zip\\z.ans", "alone"},
      {"secret.txt", "the host's own"},  // named, so on the drive
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.path), c.bytes) << c.path;
  EXPECT_EQ(names("named\\pack.zip\\inner\\*.*"), (std::vector<std::string>{"deep.ans", "more"}));
}

TEST_F(HostDrive, NothingOutsideTheNamedPathsIsReachable) {
  const auto lines = mount({top_ / "named"});
  EXPECT_TRUE(any_line_has(lines, "out-link: a link leading out of the folder: not followed"));
  EXPECT_TRUE(any_line_has(lines, "folder-link: a link to no file: not followed"));
  const std::string outside[] = {"named\\out-link",       "named\\folder-link\\b.ans",
                                 "named\\..\\secret.txt", "secret.txt",
                                 "..\\secret.txt",        (top_ / "secret.txt").string()};
  for (const std::string& path : outside) {
    DosError error = DosError::none;
    EXPECT_EQ(read(path, &error), "") << path;
    EXPECT_NE(error, DosError::none) << path;
  }
  // A file swapped for a link after the drive was laid out is not followed either.
  fs::remove(top_ / "named" / "a.ans");
  fs::create_symlink("../secret.txt", top_ / "named" / "a.ans");
  DosError error = DosError::none;
  EXPECT_EQ(read("named\\a.ans", &error), "");
  EXPECT_EQ(error, DosError::file_not_found);
}

TEST_F(HostDrive, BadInputGivesALineAndTheRestStays) {
  write_file(top_ / "noise.zip", random_bytes(3000, 1));
  write_file(top_ / "noise.ans", random_bytes(3000, 2));
  write_archive(top_ / "whole.zip", ARCHIVE_FORMAT_ZIP, {{"one.ans", random_bytes(5000, 3)}});
  const std::string whole = [&] {
    std::ifstream in(top_ / "whole.zip", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  write_file(top_ / "cut.zip", whole.substr(0, whole.size() / 2));
  // A member claiming 8 GiB in a file of 2 KB, after a member that is whole.
  write_file(top_ / "huge.tar", tar_header("small.ans", 2) + "ok" + std::string(510, '\0') +
                                    tar_header("huge.bin", (8ull << 30) - 1) + std::string(1024, 'x'));
  fs::create_directory(top_ / "empty");
  struct Case {
    const char* name;
    const char* line;  // empty: none
    bool on_drive;
  };
  const Case cases[] = {
      {"noise.zip", "noise.zip: a damaged archive (", false},
      {"cut.zip", "cut.zip: a damaged archive (", false},
      {"huge.tar", "huge.tar: huge.bin claims 8192 MiB, over the 64 MiB a member may have: left out", true},
      {"noise.ans", "", true},
      {"empty", "empty: an empty folder", true},
      {"missing", "missing: no such file or folder", false},
  };
  std::vector<fs::path> all{top_ / "named"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = mount({top_ / c.name});
    if (*c.line) {
      EXPECT_TRUE(any_line_has(lines, c.line)) << (lines.empty() ? "no line" : lines.front());
    } else {
      EXPECT_TRUE(lines.empty());
    }
    EXPECT_EQ(names("*.*").size(), c.on_drive ? 1u : 0u);
    all.push_back(top_ / c.name);
  }
  mount({top_ / "huge.tar", top_ / "noise.ans"});
  EXPECT_EQ(read("huge.tar\\small.ans"), "ok");  // what came before the claim
  EXPECT_TRUE(read("noise.ans") == random_bytes(3000, 2));
  // All of them at once: the good paths all there.
  mount(all);
  EXPECT_EQ(read("named\\pack.zip\\top.ans"), "zip top");
  EXPECT_EQ(names("*.*"), (std::vector<std::string>{"named", "huge.tar", "noise.ans", "empty"}));
}

TEST_F(HostDrive, TheCapsLeaveOutWhatPassesThem) {
  hosts::DriveCaps small;
  small.member_bytes = 6;  // "zip top" has 7
  auto lines = mount({top_ / "named"}, small);
  EXPECT_TRUE(any_line_has(lines, "pack.zip: top.ans claims 1 MiB, over the 1 MiB a member may have"));
  EXPECT_EQ(read("named\\pack.zip\\inner\\more\\x.bin"), "zip x");

  hosts::DriveCaps few;
  few.entries = 3;
  lines = mount({top_ / "named"}, few);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("the drive is full at 3 entries") != l.npos; }),
      1);
  EXPECT_EQ(names("*.*"), std::vector<std::string>{"named"});
}

}  // namespace
