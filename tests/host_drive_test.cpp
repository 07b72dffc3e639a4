// The drive laid out of the paths a user names, over a temporary folder made here: a nested folder,
// links leading in and out, a ZIP and a tar written with libarchive's writer, and bad input of every
// kind the drive must refuse with a line and go on past. Read back as a program reads it, through DOS.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <lzma.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/drive/layout.h"
#include "pc/dos_files.h"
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

// An archive of `members` in libarchive's `format` (ARCHIVE_FORMAT_ZIP, _TAR_USTAR, ...), through its
// `filter` (ARCHIVE_FILTER_GZIP, ...) where one is given.
void write_archive(const fs::path& path, int format, const std::vector<Member>& members,
                   int filter = ARCHIVE_FILTER_NONE) {
  archive* a = archive_write_new();
  ASSERT_EQ(archive_write_set_format(a, format), ARCHIVE_OK);
  if (filter != ARCHIVE_FILTER_NONE) {
    ASSERT_EQ(archive_write_add_filter(a, filter), ARCHIVE_OK);
  }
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
      {"empty", "empty: an empty folder: left out", false},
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
  EXPECT_EQ(names("*.*"), (std::vector<std::string>{"named", "huge.tar", "noise.ans"}));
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

namespace {

std::string xz_of(const std::string& bytes, std::uint32_t preset = 0) {
  std::string out(lzma_stream_buffer_bound(bytes.size()), '\0');
  std::size_t written = 0;
  EXPECT_EQ(lzma_easy_buffer_encode(preset, LZMA_CHECK_CRC32, nullptr,
                                    reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                    reinterpret_cast<std::uint8_t*>(out.data()), &written, out.size()),
            LZMA_OK);
  out.resize(written);
  return out;
}

// The xz stream's first block made to ask for a dictionary of `code` (LZMA2's 6 bits: 40 is 4 GiB), its
// header's check sum made again, as a forged file would be.
std::string with_dictionary(std::string xz, std::uint8_t code) {
  const std::size_t block = 12;  // after the stream header
  const std::size_t header_bytes = (static_cast<std::uint8_t>(xz[block]) + 1u) * 4u;
  const auto flags = static_cast<std::uint8_t>(xz[block + 1]);
  std::size_t at = block + 2;
  const auto skip_number = [&] {  // a multibyte integer: 7 bits a byte, the top bit set on all but the last
    while (static_cast<std::uint8_t>(xz[at++]) & 0x80) {
    }
  };
  if (flags & 0x40) skip_number();  // the compressed size
  if (flags & 0x80) skip_number();  // the uncompressed size
  EXPECT_EQ(flags & 0x03, 0) << "one filter";
  EXPECT_EQ(static_cast<std::uint8_t>(xz[at]), 0x21) << "LZMA2";
  EXPECT_EQ(static_cast<std::uint8_t>(xz[at + 1]), 1) << "one byte of properties";
  xz[at + 2] = static_cast<char>(code);
  const uLong crc =
      ::crc32(0, reinterpret_cast<const Bytef*>(xz.data() + block), static_cast<uInt>(header_bytes - 4));
  for (std::size_t i = 0; i < 4; ++i) xz[block + header_bytes - 4 + i] = static_cast<char>(crc >> (8 * i));
  return xz;
}

std::string tar_of(const std::vector<Member>& members) {
  std::string tar;
  for (const Member& m : members) {
    tar += tar_header(m.path, m.bytes.size()) + m.bytes;
    tar.append((512 - m.bytes.size() % 512) % 512, '\0');
  }
  return tar + std::string(1024, '\0');
}

// A folder of the named one swapped for a link to a folder outside, once the drive is laid out, leads
// nowhere: files are opened beneath the named folder with no link followed on the way.
TEST_F(HostDrive, AFolderSwappedForALinkIsNotFollowed) {
  fs::create_directories(top_ / "outside");
  write_file(top_ / "outside" / "b.ans", "the host's own");
  mount({top_ / "named"});
  ASSERT_EQ(read("named\\Sub\\b.ans"), "bee");
  fs::rename(top_ / "named" / "Sub", top_ / "named-sub-away");
  fs::create_directory_symlink(top_ / "outside", top_ / "named" / "Sub");
  DosError error = DosError::none;
  EXPECT_EQ(read("named\\Sub\\b.ans", &error), "");
  EXPECT_NE(error, DosError::none);
  // Both ways of opening beneath the folder hold to it: openat2's and the walk a name at a time.
  const int folder = ::open((top_ / "named").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  for (const hosts::BeneathWay way : {hosts::BeneathWay::best, hosts::BeneathWay::walk}) {
    EXPECT_LT(hosts::open_beneath(folder, "Sub/b.ans", way), 0);
    const int fd = hosts::open_beneath(folder, "a.ans", way);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
    EXPECT_LT(hosts::open_beneath(folder, "in-link", way), 0);  // the link itself, after the layout
    EXPECT_LT(hosts::open_beneath(folder, "../secret.txt", way), 0);
  }
  ::close(folder);
}

// A member's name reaches standard error only as shown_name shows it: no sequence, one line.
TEST_F(HostDrive, NamesInTheLinesAreShownSafely) {
  const std::string forged = "\x1b]0;TITLE\x07\x1b[2J\nplay: a forged line";
  write_archive(top_ / "names.zip", ARCHIVE_FORMAT_ZIP, {{forged, "1234567"}, {"ok.ans", "1"}});
  hosts::DriveCaps small;
  small.member_bytes = 6;
  const auto lines = mount({top_ / "names.zip", top_ / ("missing\x1b[2J")}, small);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\x1b\x07\n"), std::string::npos) << line;
  }
  EXPECT_TRUE(any_line_has(lines, "\\e]0;TITLE\\x07\\e[2J\\nplay: a forged line claims"));
  EXPECT_TRUE(any_line_has(lines, "missing\\e[2J: no such file or folder"));
}

// A stream asking for a dictionary past the cap is refused from its header, before any is allocated
// (a 4 GiB one took 4.1 GB of memory); a stream within it reads as ever, whichever of liblzma's forms.
TEST_F(HostDrive, AnXzDictionaryPastTheCapIsRefusedBeforeDecoding) {
  const std::string tar = tar_of({{"piece.ans", "inside"}});
  write_file(top_ / "fine.tar.xz", xz_of(tar, 6));
  write_file(top_ / "huge.tar.xz", with_dictionary(xz_of(tar), 40));
  write_file(top_ / "large.tar.xz", with_dictionary(xz_of(tar), 37));  // 1.5 GiB
  auto lines = mount({top_ / "fine.tar.xz", top_ / "huge.tar.xz", top_ / "large.tar.xz"});
  EXPECT_EQ(read("fine.tar.xz\\piece.ans"), "inside");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(
      lines[0].find("huge.tar.xz: its stream asks for 4097 MiB to decode, over the 128 MiB a decoder may "
                    "have: left out"),
      std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("large.tar.xz: its stream asks for 1537 MiB"), std::string::npos) << lines[1];
  EXPECT_EQ(names("*.*"), std::vector<std::string>{"fine.tar.xz"});
}

// Passing over a member costs its decompression, counted against what an archive may unpack: a member
// claiming gigabytes no longer takes minutes to get past. The same for a stream libarchive undoes itself.
TEST_F(HostDrive, PassingOverAMemberCountsAgainstTheUnpackedCap) {
  const std::string tar =
      tar_of({{"first.ans", "one"}, {"big.bin", random_bytes(3 << 20, 4)}, {"after.ans", "two"}});
  write_file(top_ / "skip.tar.xz", xz_of(tar));
  write_file(top_ / "skip.tar", tar);
  // The gzip form, written by libarchive with its filter.
  write_archive(top_ / "skip.tgz", ARCHIVE_FORMAT_TAR_USTAR,
                {{"first.ans", "one"}, {"big.bin", random_bytes(3 << 20, 4)}, {"after.ans", "two"}},
                ARCHIVE_FILTER_GZIP);
  hosts::DriveCaps caps;
  caps.member_bytes = 1 << 20;    // big.bin is passed over
  caps.unpacked_bytes = 2 << 20;  // and passing it over runs out
  for (const char* name : {"skip.tar.xz", "skip.tgz"}) {
    SCOPED_TRACE(name);
    const auto lines = mount({top_ / name}, caps);
    EXPECT_EQ(read(std::string(name) + "\\first.ans"), "one");
    EXPECT_EQ(read(std::string(name) + "\\after.ans"), "");
    EXPECT_TRUE(any_line_has(
        lines, "it unpacks to more than the 2 MiB an archive may: what follows first.ans left out"));
  }
  // A plain tar passes over by seeking, which unpacks nothing.
  const auto lines = mount({top_ / "skip.tar"}, caps);
  EXPECT_EQ(read("skip.tar\\after.ans"), "two");
  EXPECT_TRUE(any_line_has(lines, "big.bin claims 3 MiB"));
}

// Each cap at its edge: exactly the cap is kept, one past it is not (entries, depth, a member's bytes).
TEST_F(HostDrive, EachCapKeepsExactlyWhatItAllows) {
  // Entries: "named" and its 5 entries (a.ans, in-link, Sub, Sub/b.ans, Sub/Deeper, Sub/Deeper/c.bin
  // and the two archives' folders and members are more): counted, then held to that count and one less.
  fs::remove(top_ / "named" / "pack.zip");
  fs::remove(top_ / "named" / "Pack of Pieces.tar");
  hosts::DriveCaps caps;
  caps.entries = 7;  // named, a.ans, in-link, Sub, Sub/b.ans, Sub/Deeper, Sub/Deeper/c.bin
  auto lines = mount({top_ / "named"}, caps);
  EXPECT_FALSE(any_line_has(lines, "the drive is full")) << lines.size();
  caps.entries = 6;
  lines = mount({top_ / "named"}, caps);
  EXPECT_TRUE(any_line_has(lines, "the drive is full at 6 entries"));

  // Depth: as many folders as the cap inside a named folder and inside an archive, not one more.
  hosts::DriveCaps deep;
  deep.depth = 4;
  fs::path folder = top_ / "deep";
  std::string inner;
  for (int i = 1; i <= 5; ++i) {
    folder /= "d" + std::to_string(i);
    inner += "d" + std::to_string(i) + "/";
    fs::create_directories(folder);
    write_file(folder / "x.ans", "at " + std::to_string(i));
  }
  std::vector<Member> members;
  for (int i = 1; i <= 5; ++i)
    members.push_back(
        {inner.substr(0, 3 * static_cast<std::size_t>(i)) + "x.ans", "at " + std::to_string(i)});
  write_archive(top_ / "deep.zip", ARCHIVE_FORMAT_ZIP, members);
  lines = mount({top_ / "deep", top_ / "deep.zip"}, deep);
  EXPECT_EQ(read("deep\\d1\\d2\\d3\\d4\\x.ans"), "at 4");
  EXPECT_EQ(read("deep\\d1\\d2\\d3\\d4\\d5\\x.ans"), "");
  EXPECT_EQ(read("deep.zip\\d1\\d2\\d3\\d4\\x.ans"), "at 4");
  EXPECT_EQ(read("deep.zip\\d1\\d2\\d3\\d4\\d5\\x.ans"), "");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("deeper than the 4 folders") != l.npos; }),
            2);

  // A member's bytes: exactly the cap is held.
  hosts::DriveCaps member;
  member.member_bytes = 7;  // "zip top" has 7
  write_archive(top_ / "seven.zip", ARCHIVE_FORMAT_ZIP, {{"top.ans", "zip top"}});
  lines = mount({top_ / "seven.zip"}, member);
  EXPECT_EQ(read("seven.zip\\top.ans"), "zip top");
  EXPECT_TRUE(lines.empty());
}

// An archive over the entry cap keeps its folder and its first members, with the line, where all of it
// was dropped and the player found nothing to show.
TEST_F(HostDrive, AnArchiveOverTheEntryCapKeepsWhatFits) {
  std::vector<Member> members;
  for (int i = 0; i < 10; ++i) members.push_back({"m" + std::to_string(i) + ".ans", "piece"});
  write_archive(top_ / "many.zip", ARCHIVE_FORMAT_ZIP, members);
  hosts::DriveCaps caps;
  caps.entries = 5;
  const auto lines = mount({top_ / "many.zip"}, caps);
  EXPECT_EQ(names("*.*"), std::vector<std::string>{"many.zip"});
  EXPECT_EQ(names("many.zip\\*.*"), (std::vector<std::string>{"m0.ans", "m1.ans", "m2.ans", "m3.ans"}));
  EXPECT_TRUE(any_line_has(lines, "the drive is full at 5 entries"));
}

// An archive inside an archive is a folder too, as packs hold them, to the depth of the cap; deeper it
// is a file, said in a line.
TEST_F(HostDrive, ArchivesInArchivesAreFolders) {
  const auto bytes_of = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  write_archive(top_ / "l3.zip", ARCHIVE_FORMAT_ZIP, {{"deepest.ans", "three down"}});
  write_archive(top_ / "l2.tar", ARCHIVE_FORMAT_TAR_USTAR, {{"in/l3.zip", bytes_of(top_ / "l3.zip")}});
  write_archive(top_ / "l1.zip", ARCHIVE_FORMAT_ZIP,
                {{"l2.tar", bytes_of(top_ / "l2.tar")}, {"top.ans", "top"}});
  auto lines = mount({top_ / "l1.zip"});
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(read("l1.zip\\top.ans"), "top");
  EXPECT_EQ(read("l1.zip\\l2.tar\\in\\l3.zip\\deepest.ans"), "three down");
  hosts::DriveCaps two;
  two.archives_deep = 2;
  lines = mount({top_ / "l1.zip"}, two);
  EXPECT_EQ(read("l1.zip\\l2.tar\\in\\l3.zip"), bytes_of(top_ / "l3.zip"));  // a file, as it is
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("l1.zip/l2.tar/in/l3.zip: an archive inside 2 others"), std::string::npos)
      << lines[0];
}

// A folder that cannot be read is left out, not listed empty; a member without a name says so.
TEST_F(HostDrive, WhatIsSaidToBeLeftOutIsLeftOut) {
  write_file(top_ / "nameless.tar", tar_of({{".", "dot"}, {"kept.ans", "k"}}));
  auto lines = mount({top_ / "nameless.tar"});
  EXPECT_TRUE(any_line_has(lines, "nameless.tar: . has no name: left out"));
  EXPECT_EQ(read("nameless.tar\\kept.ans"), "k");
  // A folder that cannot be opened, whoever runs the test (root reads any mode): one whose path from the
  // named folder passes the longest the kernel takes, made a name at a time.
  const std::string long_name(250, 'd');
  const int named = ::open((top_ / "named").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(named, 0);
  int at = named;
  for (int i = 0; i < 17; ++i) {  // 17 x 251 > 4096 (PATH_MAX)
    ASSERT_EQ(::mkdirat(at, long_name.c_str(), 0755), 0);
    const int next = ::openat(at, long_name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (at != named) ::close(at);
    ASSERT_GE(next, 0);
    at = next;
  }
  if (at != named) ::close(at);
  ::close(named);
  lines = mount({top_ / "named"});
  EXPECT_TRUE(any_line_has(lines, long_name + ": unreadable"));
  // The deepest folder read holds nothing that can be shown: its unreadable child is not listed.
  std::string path = "named";
  for (int i = 0; i < 16; ++i) path += "\\" + long_name;
  EXPECT_TRUE(names(path + "\\*.*").empty());
  // Removing the folders again, from the deepest, by names relative to their parents (the tear-down's
  // paths would be too long).
  std::function<void(int)> remove_below = [&](int folder) {
    const int inner = ::openat(folder, long_name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (inner < 0) return;
    remove_below(inner);
    ::close(inner);
    ::unlinkat(folder, long_name.c_str(), AT_REMOVEDIR);
  };
  const int top = ::open((top_ / "named").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  remove_below(top);
  ::close(top);
  // A folder whose mode lets nobody read it, laid out by a user who is not root (who reads any): as
  // root, by a child of the test's that has become nobody.
  fs::permissions(top_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(top_ / "named" / "Sub", fs::perms::none);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const std::vector<fs::path> paths{top_ / "named"};
    const auto laid = hosts::lay_out_drive(paths);
    std::string said;
    for (const auto& l : laid.lines) said += l + "\n";
    for (const auto& e : laid.drive->list(std::vector<std::string>{"named"}))
      said += "listed " + e.name + "\n";
    [[maybe_unused]] const auto n = ::write(pipe_ends[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string said;
  char chunk[512];
  for (ssize_t n; (n = ::read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
    said.append(chunk, static_cast<std::size_t>(n));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::permissions(top_ / "named" / "Sub", fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become nobody";
  EXPECT_NE(said.find("Sub: unreadable folder: left out"), std::string::npos) << said;
  EXPECT_EQ(said.find("listed Sub\n"), std::string::npos) << "said to be left out, and left out";
}

// Finding the entries of a folder walks it once: each find next takes one entry, where it copied the
// whole folder (a folder of 65,535 files took 99 s to list).
TEST(DriveTree, FindNextTakesOneEntryAtATime) {
  class Counting final : public pc::Drive {
   public:
    explicit Counting(std::shared_ptr<hosts::DriveTree> tree) : tree_(std::move(tree)) {}
    std::vector<pc::DriveEntry> list(pc::DrivePath folder) const override {
      const auto all = tree_->list(folder);
      taken += all.size();
      return all;
    }
    std::optional<pc::DriveEntry> entry(pc::DrivePath folder, std::size_t index) const override {
      ++taken;
      return tree_->entry(folder, index);
    }
    std::optional<pc::DriveEntry> entry_named(pc::DrivePath folder, std::string_view name) const override {
      ++taken;
      return tree_->entry_named(folder, name);
    }
    std::unique_ptr<pc::FileReader> open(pc::DrivePath file) const override { return tree_->open(file); }
    mutable std::size_t taken = 0;

   private:
    std::shared_ptr<hosts::DriveTree> tree_;
  };
  auto tree = std::make_shared<hosts::DriveTree>();
  hosts::DriveNode* folder = hosts::DriveTree::add(tree->root(), hosts::DriveTree::folder("Big"));
  constexpr std::size_t files = 5000;
  for (std::size_t i = 0; i < files; ++i)
    hosts::DriveTree::add(*folder, hosts::DriveTree::file("f" + std::to_string(i), {}));
  EXPECT_NE(folder->child("F4999"), nullptr);
  EXPECT_EQ(hosts::DriveTree::add(*folder, hosts::DriveTree::file("F10", {})), nullptr);  // named alike
  auto counting = std::make_shared<Counting>(tree);
  pc::DosFiles dos;
  dos.mount(counting);
  pc::FindArea area;
  std::size_t found = 0;
  for (auto e = dos.find_first("BIG\\*.*", 0, area); e == DosError::none; e = dos.find_next(area)) ++found;
  EXPECT_EQ(found, files);
  EXPECT_LE(counting->taken, 2 * files);
}

}  // namespace
