#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "common/platform.h"
#include "common/screen_text.h"
#include "tools/render/picture.h"

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string numbered_lines(int from, int to, const std::string& end = "\r\n") {
  std::string s;
  for (int i = from; i < to; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "line %02d", i);
    s += line + end;
  }
  return s;
}

TEST(RenderTool, ScreenIsWhatTheProgramsConsoleLeaves) {
  const std::string text = numbered_lines(0, 40) + "\x1b[1;31mred";
  pc::Machine machine;
  common::run_program(machine, [&] { machine.dos_print(bytes_of(text)); });
  const auto rows = render_tool::ans_rows(bytes_of(text));
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), machine.video().text_page.begin(),
                         machine.video().text_page.begin() + pc::text_page_bytes));
  EXPECT_EQ(render_tool::render_ans(bytes_of(text)).height, 400);
}

TEST(RenderTool, BinRowsAreTheFilesCellsPaddedWithBlanks) {
  std::string bin(4000 + 160 + 2, '\x1e');
  EXPECT_EQ(render_tool::bin_rows(bytes_of(bin), true).size(), 27u * 160);  // a ragged 27th row
  const auto screen = render_tool::bin_rows(bytes_of(bin.substr(0, 10)), false);
  ASSERT_EQ(screen.size(), 4000u);
  EXPECT_EQ(screen[8], 0x1E);
  EXPECT_EQ(screen[10], ' ');
  EXPECT_EQ(screen[11], 0x07);
}

TEST(RenderTool, KeysAreGivenInEscapedForm) {
  EXPECT_EQ(render_tool::parse_keys("\\0\\x50\\x48\\r\\e a\\\\\\t\\n"),
            std::string("\0\x50\x48\r\x1b a\\\t\n", 10));
  for (const char* bad : {"\\x5", "\\xg0", "\\q", "ab\\"}) {
    EXPECT_THROW(render_tool::parse_keys(bad), std::invalid_argument) << bad;
  }
}

// Width and height from a PNG's header chunk.
std::pair<std::uint32_t, std::uint32_t> png_size(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (!in || head[0] != 0x89 || head[1] != 'P' || head[12] != 'I') return {0, 0};
  const auto be = [&](int at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
           std::uint32_t{head[at + 2]} << 8 | head[at + 3];
  };
  return {be(16), be(20)};
}

// The pixels of `png`, read back by libpng's own decoder, that are not `image`'s (all of them where it
// cannot be read or is of another size).
std::size_t pixels_differing(const std::vector<std::uint8_t>& png, const render::Image& image) {
  const std::size_t all = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  png_image decoded{};
  decoded.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&decoded, png.data(), png.size())) {
    ADD_FAILURE() << decoded.message;
    return all;
  }
  decoded.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(decoded));
  if (!png_image_finish_read(&decoded, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << decoded.message;
    return all;
  }
  if (static_cast<int>(decoded.width) != image.width || static_cast<int>(decoded.height) != image.height)
    return all;
  std::size_t wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                    static_cast<std::size_t>(x)) *
                                   3];
      wrong += render::Rgb8{p[0], p[1], p[2]} != image.at(x, y);
    }
  }
  return wrong;
}

TEST(RenderTool, IndexedPngDecodesToThePixelsOfTheRaster) {
  struct Case {
    const char* what;
    std::function<void(pc::Machine&)> screen;
    int bit_depth;
  };
  const Case cases[] = {
      {"a text screen in 16 colours, blinking and faded cells among them",
       [](pc::Machine& m) {
         const std::string text =
             "\x1b[1;33;44mYellow \xB0\xB1\xB2\xDB\x1b[5;31mblink\x1b[0m \xC4\xC5\xC4 plain";
         m.dos_print(bytes_of(text));
         m.dac().set_entry(1, {0, 0, 21});  // a fade under way behind colour 1
       },
       4},
      {"mode 0x13 in the DAC's 256",
       [](pc::Machine& m) {
         m.bios_set_mode(pc::mode_graphics);
         for (unsigned i = 0; i < 256; ++i) {
           m.dac().set_entry(i, {static_cast<std::uint8_t>(i & 63), static_cast<std::uint8_t>(i >> 2),
                                 static_cast<std::uint8_t>(63 - (i & 63))});
         }
         for (std::size_t i = 0; i < m.video().frame_buffer.size(); ++i) {
           m.video().frame_buffer[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
         }
       },
       8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    pc::Machine machine;
    k.screen(machine);
    render::Image image;
    render::draw_screen(machine, {}, image);
    const std::vector<std::uint8_t> png = render_tool::png_bytes(image);
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], k.bit_depth);
    EXPECT_EQ(png[25], PNG_COLOR_TYPE_PALETTE);

    EXPECT_EQ(pixels_differing(png, image), 0u);
  }
}

// A picture several parts tall, each compressed apart and primed with the one before, decodes to its pixels.
TEST(RenderTool, ATallPngInPartsDecodesToItsPixels) {
  render::Image image;
  image.resize(720, 3000);
  image.palette = {{0, 0, 0}, {170, 0, 0}, {0, 170, 0}, {255, 255, 85}};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x)
      image.index_at(x, y) = static_cast<std::uint8_t>((x / 9 + y / 16 + (x * y) % 5) % 4);
  }
  EXPECT_EQ(pixels_differing(render_tool::png_bytes(image), image), 0u);
}

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What a run said on standard error before its summary ("N drawn, ..., in T s"), which ends it.
std::string before_summary(const std::string& said) {
  const std::size_t last = said.rfind('\n', said.size() >= 2 ? said.size() - 2 : 0);
  const std::size_t from = last == std::string::npos ? 0 : last + 1;
  if (said.find(" drawn, ", from) == std::string::npos) return said;
  return said.substr(0, from);
}

TEST(RenderTool, SeveralFilesInOneCallEachDrawnOrReportedAndNothingOnStandardOutput) {
  const fs::path dir = fs::temp_directory_path() / ("render_files_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path pieces = fs::path(PRESENTER_CONTENT_DIR) / "viewer" / "pieces";
  const fs::path dollar =
      fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data" / "bad" / "piece-dollar-inside.ans";
  const fs::path missing = dir / "missing.ans";
  const fs::path tall = dir / "tall.ans";  // 40 rows: every row drawn, none lost to scrolling
  const std::string command = std::string("'") + PRESENTER_RENDER + "' '" +
                              (pieces / "01-harbour.ans").string() + "' '" + missing.string() + "' '" +
                              dollar.string() + "' '" + tall.string() + "' --out-dir '" +
                              (dir / "out").string() + "' > '" + (dir / "stdout").string() + "' 2> '" +
                              (dir / "stderr").string() + "'";
  fs::create_directories(dir);
  {
    std::ofstream out(tall, std::ios::binary);
    for (int row = 0; row < 40; ++row) out << "row " << row << (row < 39 ? "\r\n" : "");
  }
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1) << "a file could not be drawn";
  // The piece's SAUCE record asks for the 4:3 stretch: 400 rows of pixels shown as 540.
  EXPECT_EQ(png_size(dir / "out" / "01-harbour.png"), (std::pair<std::uint32_t, std::uint32_t>{720, 540}));
  EXPECT_EQ(png_size(dir / "out" / "tall.png"), (std::pair<std::uint32_t, std::uint32_t>{720, 640}));
  EXPECT_TRUE(fs::exists(dir / "out" / "piece-dollar-inside.png")) << "a piece the build refuses is drawn";
  EXPECT_EQ(file_text(dir / "stdout"), "");
  const std::string said = before_summary(file_text(dir / "stderr"));
  EXPECT_NE(said.find(missing.string() + ": no such file"), std::string::npos) << said;
  // The content compiler's rule against a "$" in a piece means nothing for a person's own art.
  EXPECT_EQ(said.find("refuse"), std::string::npos) << said;
  fs::remove_all(dir);
}

// Files drawn at once on several threads, the tall ones in parts on threads of their own, are the same
// bytes as each drawn alone, and what each gives rise to is said in the order the files were given.
TEST(RenderTool, APackOnSeveralThreadsIsTheSameBytesAsEachFileAlone) {
  const fs::path dir = fs::temp_directory_path() / ("render_pack_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(PRESENTER_CONTENT_DIR) / "viewer" / "pieces"))
    files.push_back(e.path());
  for (const auto& e : fs::directory_iterator(fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data" / "art"))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  // One file of each name: two would be drawn to one picture.
  std::set<fs::path> stems;
  std::erase_if(files, [&](const fs::path& f) { return !stems.insert(f.stem()).second; });
  // 1200 rows of changing colours, some 7 MiB of rows to compress: parts primed with the ones before.
  const fs::path tall = dir / "tall.ans";
  {
    std::ofstream out(tall, std::ios::binary);
    for (int row = 0; row < 1200; ++row)
      out << "\x1b[" << 30 + row % 8 << ";" << 40 + row / 8 % 8 << "mrow " << row << " \xB0\xB1\xB2 "
          << std::string(static_cast<std::size_t>(row % 70), static_cast<char>(0xDB)) << "\r\n";
  }
  files.insert(files.begin() + 3, tall);
  files.insert(files.begin() + 5, dir / "missing-1.ans");
  files.push_back(dir / "missing-2.ans");
  files.push_back(fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data" / "bad" / "piece-dollar-inside.ans");
  std::string names;
  for (const fs::path& f : files) names += " '" + f.string() + "'";

  const auto pack = [&](const std::string& jobs) {
    const fs::path out = dir / ("jobs-" + jobs);
    const std::string command = std::string("'") + PRESENTER_RENDER + "'" + names + " --out-dir '" +
                                out.string() + "' --jobs " + jobs + " 2> '" + out.string() + ".err'";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1) << "two files are missing";
    return before_summary(file_text(out.string() + ".err"));
  };
  const std::string one_at_a_time = pack("1");
  EXPECT_EQ(pack("7"), one_at_a_time);
  const std::size_t first = one_at_a_time.find("missing-1.ans: no such file");
  const std::size_t second = one_at_a_time.find("missing-2.ans: no such file");
  const std::size_t refused = one_at_a_time.find("piece-dollar-inside.ans");
  EXPECT_TRUE(first < second && second < refused) << one_at_a_time;

  int compared = 0;
  for (const fs::path& f : files) {
    if (!fs::exists(f)) continue;
    const fs::path alone = dir / "alone.png";
    const std::string command = std::string("'") + PRESENTER_RENDER + "' '" + f.string() + "' --out '" +
                                alone.string() + "' 2> /dev/null";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << f;
    const std::string name = f.stem().string() + ".png";
    const std::string bytes = file_text(alone);
    EXPECT_FALSE(bytes.empty()) << f;
    EXPECT_TRUE(file_text(dir / "jobs-1" / name) == bytes) << f;
    EXPECT_TRUE(file_text(dir / "jobs-7" / name) == bytes) << f;
    ++compared;
  }
  EXPECT_GT(compared, 30);
  fs::remove_all(dir);
}

TEST(RenderTool, ProgramRunWritesAPictureAtEveryKeyWaitAndAtTheEnd) {
  using Size = std::pair<std::uint32_t, std::uint32_t>;
  constexpr Size text{720, 400};
  constexpr Size graphics{640, 480};  // mode 0x13 at 4:3
  struct Case {
    const char* program;
    const char* keys;
    std::vector<std::pair<std::string, Size>> pictures;
  };
  const Case cases[] = {
      // Down, Enter, Space (dismisses the piece), Escape: four waits, then the end.
      {"viewer",
       "\\0\\x50\\r \\e",
       {{"000-wait.png", text},
        {"001-wait.png", text},
        {"002-wait.png", text},
        {"003-wait.png", text},
        {"004-end.png", text}}},
      // Picture A, picture B, then the credit in text mode.
      {"intro", "  ", {{"000-wait.png", graphics}, {"001-wait.png", graphics}, {"002-end.png", text}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.program);
    const fs::path dir = fs::temp_directory_path() / ("render_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string command = std::string("'") + PRESENTER_RENDER + "' --program " + k.program +
                                " --keys '" + k.keys + "' --out '" + dir.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::pair<std::string, Size>> pictures;
    for (const auto& e : fs::directory_iterator(dir)) {
      pictures.emplace_back(e.path().filename().string(), png_size(e.path()));
    }
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures, k.pictures);
    fs::remove_all(dir);
  }
}

// A full disk once left a truncated GIF or WebP, and SIGTERM an empty GIF: a file is written beside its
// target and renamed once whole, so the old file stays (or none is made) and nothing else is left.
TEST(RenderTool, AFailedOrEndedWriteLeavesTheOldFileAndNoOther) {
  const fs::path dir = fs::temp_directory_path() / ("render_atomic_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string piece =
      (fs::path(PRESENTER_CONTENT_DIR) / "viewer" / "pieces" / "01-harbour.ans").string();
  struct Case {
    const char* name;
    std::string arguments;
    bool full_disk;  // else SIGTERM half a second in
    int status;      // the exit status, or 128 + the signal
  };
  const Case cases[] = {
      {"out.gif", "--program intro --keys '  ' --record", true, 1},
      {"out.webp", "--program intro --keys '  ' --record", true, 1},
      {"out.png", "'" + piece + "' --out", true, 1},
      {"out.gif", "--program intro --keys '  ' --hold 600 --record", false, 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.full_disk ? " on a full disk" : " ended by SIGTERM"));
    const fs::path target = dir / c.name;
    const std::string old(20000, 'o');  // larger than the limit below: a truncation would show
    { std::ofstream(target, std::ios::binary) << old; }
    // A file size limit (4 blocks, 2 or 4 KiB) with SIGXFSZ ignored makes a write fail as on a full disk.
    const std::string run =
        std::string("'") + PRESENTER_RENDER + "' " + c.arguments + " '" + target.string() + "' 2> /dev/null";
    const std::string command =
        c.full_disk ? "ulimit -f 4; trap '' XFSZ; " + run : run + " & sleep 0.5; kill -TERM $!; wait $!";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_TRUE(file_text(target) == old) << "the old file stays whole";
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path() != target) left.push_back(e.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "no temporary file is left";
    fs::remove(target);
  }
  fs::remove_all(dir);
}

// --out and --record once renamed their picture over whatever they were given: a FIFO's reader got
// nothing, a link was replaced and the picture it named left as it was, and /dev/null or /dev/stdout
// (run as root) became a regular file. A target that is not a regular file is written in place, a link
// to a file is written through, and "-" is standard output. The devices are reached through links made
// here, so that a fault replaces the link and never the machine's own /dev.
TEST(RenderTool, AnOutputThatIsNotARegularFileIsWrittenInPlaceAndALinkThrough) {
  const fs::path dir = fs::temp_directory_path() / ("render_in_place_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "elsewhere");
  const std::string render = std::string("'") + PRESENTER_RENDER + "' ";
  const std::string piece =
      "'" + (fs::path(PRESENTER_CONTENT_DIR) / "viewer" / "pieces" / "01-harbour.ans").string() + "' ";
  const std::string recording = "--program intro --keys ' ' --hold 0 ";
  const auto q = [&](const std::string& name) { return "'" + (dir / name).string() + "'"; };
  // The bytes each form writes to a new regular file.
  ASSERT_EQ(std::system((render + piece + "--out " + q("picture.png")).c_str()), 0);
  ASSERT_EQ(std::system((render + recording + "--record " + q("recording.gif")).c_str()), 0);
  const std::string picture = file_text(dir / "picture.png");
  const std::string animation = file_text(dir / "recording.gif");
  ASSERT_TRUE(picture.starts_with("\x89PNG") && animation.starts_with("GIF89a"));

  const auto is_fifo = [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); };
  const auto is_link = [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); };
  struct Case {
    const char* what;
    std::string set_up;   // shell commands before the run
    std::string command;  // the run, its output given
    const std::string& expect;
    const char* received;  // the file that holds what was written
    std::function<bool()> stays;
  };
  const Case cases[] = {
      {"a FIFO's reader gets the picture and the FIFO stays",
       "mkfifo " + q("fifo.png") + "; timeout 10 cat " + q("fifo.png") + " > " + q("read") + " & ",
       render + piece + "--out " + q("fifo.png") + "; wait", picture, "read",
       [&] { return is_fifo(dir / "fifo.png"); }},
      {"a FIFO's reader gets the recording",
       "mkfifo " + q("fifo.gif") + "; timeout 10 cat " + q("fifo.gif") + " > " + q("read") + " & ",
       render + recording + "--record " + q("fifo.gif") + "; wait", animation, "read",
       [&] { return is_fifo(dir / "fifo.gif"); }},
      {"a link to a picture elsewhere: that picture replaced, the link kept",
       "echo old > " + q("elsewhere/named.png") + "; ln -s elsewhere/named.png " + q("link.png") + "; ",
       render + piece + "--out " + q("link.png"), picture, "elsewhere/named.png",
       [&] { return is_link(dir / "link.png"); }},
      {"a link to a recording elsewhere",
       "echo old > " + q("elsewhere/named.gif") + "; ln -s elsewhere/named.gif " + q("link.gif") + "; ",
       render + recording + "--record " + q("link.gif"), animation, "elsewhere/named.gif",
       [&] { return is_link(dir / "link.gif"); }},
      {"a link to /dev/null: the device and the link stay", "ln -s /dev/null " + q("null.png") + "; ",
       render + piece + "--out " + q("null.png"), picture, nullptr,
       [&] { return is_link(dir / "null.png") && fs::is_character_file(fs::symlink_status("/dev/null")); }},
      {"a link to standard output, as /dev/stdout is, written to its pipe",
       "ln -s /proc/self/fd/1 " + q("stdout.png") + "; ",
       render + piece + "--out " + q("stdout.png") + " | cat > " + q("read"), picture, "read",
       [&] { return is_link(dir / "stdout.png"); }},
      {"- writes standard output, here a pipe", "", render + piece + "--out - | cat > " + q("read"), picture,
       "read", [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string command = c.set_up + c.command;
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << command;
    if (c.received != nullptr) {
      EXPECT_TRUE(file_text(dir / c.received) == c.expect) << "what was written";
    }
    EXPECT_TRUE(c.stays());
    fs::remove(dir / "read");
  }
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.path().filename().string().starts_with(".")) left.push_back(e.path().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{}) << "no temporary file is left";
  fs::remove_all(dir);
}

// A file's name went to the terminal as it was: one with ESC in it could send the terminal a sequence.
// Every name in a message is shown with its controls escaped, whichever step refuses it, and so is a
// font's name that something stood in for.
TEST(RenderTool, NamesInMessagesAreShownWithTheirControlsEscaped) {
  const fs::path dir = fs::temp_directory_path() / ("render_names_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string piece =
      (fs::path(PRESENTER_CONTENT_DIR) / "viewer" / "pieces" / "01-harbour.ans").string();
  // Larger than any file the tool reads: refused by its size, before a byte is read.
  { std::ofstream(dir / "big\x1b[2J.ans") << "big"; }
  fs::resize_file(dir / "big\x1b[2J.ans", (std::uintmax_t{4} << 20) + 1);
  { std::ofstream(dir / "a\x1b[1m.ans") << "a"; }
  fs::create_directories(dir / "b");
  { std::ofstream(dir / "b" / "a\x1b[1m.ans") << "a"; }
  { std::ofstream(dir / "plain") << "not a folder"; }
  const std::string d = dir.string();
  struct Case {
    std::string arguments;
    std::string says;
    bool fails = true;
  };
  const Case cases[] = {
      {"'" + piece + "' --font 'IBM \x1b[2J' --out '" + d + "/x.png'", "\"IBM \\e[2J\"", false},
      {"'" + d + "/no\x1b[2Jsuch.ans' --out '" + d + "/x.png'", d + "/no\\e[2Jsuch.ans: no such file"},
      {"'" + d + "/big\x1b[2J.ans' --out '" + d + "/x.png'", d + "/big\\e[2J.ans: 4194305 bytes"},
      {"'" + piece + "' --out '" + d + "/gone\x07/x.png'", d + "/gone\\x07/x.png: cannot write it"},
      {"'" + piece + "' --out-dir '" + d + "/plain/in\x9b'", d + "/plain/in\\x9b"},
      {"'" + d + "/a\x1b[1m.ans' '" + d + "/b/a\x1b[1m.ans' --out-dir '" + d + "/o'",
       d + "/b/a\\e[1m.ans: its picture a\\e[1m.ans.png is " + d + "/a\\e[1m.ans's"},
      {"--program intro --keys ' ' --record '" + d + "/r\r.gif.txt'", d + "/r\\r.gif.txt: a recording is"},
      {"--info '" + d + "/no\x1b[2Jsuch.ans'", d + "/no\\e[2Jsuch.ans: no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string command =
        std::string("'") + PRESENTER_RENDER + "' " + c.arguments + " 2> '" + d + "/said'";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())) != 0, c.fails);
    const std::string said = file_text(dir / "said");
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](char ch) { return ch != '\n' && (ch & 0xE0) == 0; }),
              0)
        << said;
  }
  fs::remove_all(dir);
}

// "--hold 0x10" was taken as 16 seconds, and a usage error printed the whole help after its line.
TEST(RenderTool, NumbersAreDecimalAndAUsageErrorIsOneLine) {
  const fs::path errors = fs::temp_directory_path() / ("render_usage_" + std::to_string(::getpid()));
  struct Case {
    const char* arguments;
    const char* says;
  };
  const Case cases[] = {
      {"--hold 0x10", "render: --hold needs a decimal number, not 0x10"},
      {"--hold 1e3", "render: --hold needs a decimal number, not 1e3"},
      {"--hold -1", "render: --hold needs a decimal number, not -1"},
      {"--hold inf", "render: --hold needs a decimal number, not inf"},
      {"--scale 2.5", "render: --scale needs a whole number 1 to 8, not 2.5"},
      {"--scale 9", "render: --scale needs a whole number 1 to 8, not 9"},
      {"--baud 9600", "render: --baud is the player's line speed"},
      {"--baud 110", "render: --baud takes a speed from 300 to 115200 bits per second, not '110'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string command = std::string("'") + PRESENTER_RENDER +
                                "' --program intro --keys ' ' --record '" +
                                (fs::temp_directory_path() / "never.gif").string() + "' " + c.arguments +
                                " 2> '" + errors.string() + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
    const std::string said = file_text(errors);
    EXPECT_TRUE(said.starts_with(c.says)) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  fs::remove(errors);
}

// --info says what a file holds and its SAUCE record, as text or as JSON a script can read.
TEST(RenderTool, InfoTellsTheSauceRecordAndWhatTheFileHolds) {
  const fs::path out = fs::temp_directory_path() / ("render_info_" + std::to_string(::getpid()));
  fs::path file = fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data" / "art" / "wide-ice.bin";
  const auto run = [&](const std::string& options) {
    const std::string command = std::string("'") + PRESENTER_RENDER + "' --info " + options + " '" +
                                file.string() + "' > '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return file_text(out);
  };
  const nlohmann::json j = nlohmann::json::parse(run("--json"));
  EXPECT_EQ(j["format"], "BIN");
  EXPECT_EQ(j["columns"], 160);
  EXPECT_EQ(j["rows"], 3);
  EXPECT_EQ(j["ice_colours"], true);
  EXPECT_EQ(j["stretched"], true);
  EXPECT_EQ(j["cell_width"], 9);
  EXPECT_EQ(j["sauce"]["title"], "Wide harbour");
  EXPECT_EQ(j["sauce"]["group"], "Test works");
  EXPECT_EQ(j["sauce"]["comments"], (nlohmann::json{"First comment line", "Second, padded"}));
  EXPECT_EQ(nlohmann::json::parse(run("--json --blink --letter-spacing 8"))["cell_width"], 8);
  const std::string text = run("");
  EXPECT_TRUE(text.starts_with(file.string() + ": BIN, 160x3 cells\n")) << text;
  EXPECT_NE(text.find("\"Wide harbour\" by Fixture maker of Test works"), std::string::npos) << text;
  EXPECT_EQ(j["pictures"], nlohmann::json::array());

  file = fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data" / "art" / "sixel-pictures.ans";
  const nlohmann::json sixels = nlohmann::json::parse(run("--json"));
  EXPECT_EQ(sixels["cell_width"], 8);  // the cells the pictures were placed on
  EXPECT_EQ(sixels["pictures"], (nlohmann::json{{{"row", 1}, {"column", 2}, {"width", 64}, {"height", 48}},
                                                {{"row", 5}, {"column", 3}, {"width", 48}, {"height", 12}}}));
  const std::string told = run("");
  EXPECT_NE(
      told.find("pictures: 2 in sixels, 64x48 pixels at row 2, column 3; 48x12 pixels at row 6, column 4\n"),
      std::string::npos)
      << told;
  fs::remove(out);
}

}  // namespace
