// The render tool over a collection: folders walked, archives opened as folders (one inside another
// too), the tree kept in the pictures' folder, names kept whole where two would clash, each failure a
// line and the run going on, a summary at the end; lists of paths, standard input and output.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/render/collection.h"
#include "tools/render/pool.h"

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_text(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A ZIP of the members given, as path and bytes, in memory.
std::string zip_of(const std::vector<std::pair<std::string, std::string>>& members) {
  std::vector<char> buffer(1 << 20);
  std::size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
  for (const auto& [path, bytes] : members) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, path.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
    archive_write_header(a, e);
    archive_write_data(a, bytes.data(), bytes.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  return {buffer.data(), used};
}

// A PNG's size and its rows as libpng gives them (palette indices, or RGB).
struct Decoded {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::vector<std::uint8_t>> rows;
};

Decoded decoded(const fs::path& p) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, p.c_str())) {
    ADD_FAILURE() << "cannot read " << p;
    return d;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  d.width = image.width;
  d.height = image.height;
  const std::size_t stride = std::size_t{image.width} * 3;
  for (std::uint32_t y = 0; y < image.height; ++y)
    d.rows.emplace_back(pixels.begin() + static_cast<std::ptrdiff_t>(y * stride),
                        pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
  return d;
}

int run(const std::string& command) {
  return WEXITSTATUS(std::system(command.c_str()));
}

std::string in_quotes(const fs::path& p) {
  return "'" + p.string() + "'";
}

// Every file below `folder`, by its path below it.
std::set<std::string> files_below(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.insert(e.path().lexically_relative(folder).generic_string());
  return files;
}

class RenderCollection : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("render_collection_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// What each file of the collection is, by the path its bytes are drawn from alone.
const std::map<std::string, std::string> pieces = {
    {"FILE_ID.DIZ", "\x1b[1;33mTHE PACK\x1b[0m\r\n"},
    {"x.adf", std::string(4096 + 192 * 3, '\x01')},  // a blank font, the palette's first colour
    {"x.bin", std::string("\xDB\x1E\xB1\x2F", 4) + std::string(156, ' ')},
    {"sub/deep.ans", "\x1b[32;41mdown in a folder\r\n"},
    {"inner/one.ans", "\x1b[35minside the archive inside\r\n"},
    {"tall.ans", ""},
};

TEST_F(RenderCollection, ATreeOfFoldersAndArchivesKeepsItsShapeAndEachPictureIsTheFileAlone) {
  std::string tall;
  for (int row = 0; row < 900; ++row)
    tall += "\x1b[" + std::to_string(31 + row % 7) + "mrow " + std::to_string(row) + " " +
            std::string(static_cast<std::size_t>(row % 60), '\xDB') + "\r\n";
  const fs::path pack = dir_ / "coll" / "pack";
  write_text(pack / "FILE_ID.DIZ", pieces.at("FILE_ID.DIZ"));
  write_text(pack / "x.adf", pieces.at("x.adf"));
  write_text(pack / "x.bin", pieces.at("x.bin"));
  write_text(pack / "sub" / "deep.ans", pieces.at("sub/deep.ans"));
  write_text(pack / "tall.ans", tall);
  write_text(pack / "refused.xb", "XBIN\x1a");  // ends inside its header
  const std::string inner = zip_of({{"one.ans", pieces.at("inner/one.ans")}});
  write_text(dir_ / "coll" / "year.zip", zip_of({{"FILE_ID.DIZ", pieces.at("FILE_ID.DIZ")},
                                                 {"x.adf", pieces.at("x.adf")},
                                                 {"x.bin", pieces.at("x.bin")},
                                                 {"inner.zip", inner},
                                                 {"tall.ans", tall}}));
  const fs::path out = dir_ / "out";
  const std::string render = std::string("'") + PRESENTER_RENDER + "'";
  const auto collect = [&](const std::string& jobs, const fs::path& into) {
    return run(render + " -r " + in_quotes(dir_ / "coll") + " --out-dir " + in_quotes(into) + " --jobs " +
               jobs + " 2> " + in_quotes(into.string() + ".said"));
  };
  EXPECT_EQ(collect("1", out), 1) << "a file was refused";
  EXPECT_EQ(collect("6", dir_ / "out6"), 1);

  const std::set<std::string> expected = {
      "coll/pack/FILE_ID.png",   "coll/pack/x.adf.png",     "coll/pack/x.bin.png",
      "coll/pack/sub/deep.png",  "coll/pack/tall.png",      "coll/year.zip/FILE_ID.png",
      "coll/year.zip/x.adf.png", "coll/year.zip/x.bin.png", "coll/year.zip/inner.zip/one.png",
      "coll/year.zip/tall.png",
  };
  EXPECT_EQ(files_below(out), expected);
  const std::string said = file_text(out.string() + ".said");
  EXPECT_NE(said.find("coll/pack/refused.xb: byte offset"), std::string::npos) << said;
  EXPECT_NE(said.find("render: 10 drawn, 1 refused, 0 left out, in "), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;

  // Each picture is the bytes of its file drawn alone, however many files were drawn at once.
  const std::map<std::string, std::string> drawn_from = {
      {"coll/pack/FILE_ID.png", "FILE_ID.DIZ"},
      {"coll/pack/x.adf.png", "x.adf"},
      {"coll/pack/x.bin.png", "x.bin"},
      {"coll/pack/sub/deep.png", "sub/deep.ans"},
      {"coll/pack/tall.png", "tall.ans"},
      {"coll/year.zip/FILE_ID.png", "FILE_ID.DIZ"},
      {"coll/year.zip/x.adf.png", "x.adf"},
      {"coll/year.zip/x.bin.png", "x.bin"},
      {"coll/year.zip/inner.zip/one.png", "inner/one.ans"},
      {"coll/year.zip/tall.png", "tall.ans"},
  };
  for (const auto& [picture, file] : drawn_from) {
    SCOPED_TRACE(picture);
    const fs::path alone_in = dir_ / "alone" / fs::path(file).filename();
    write_text(alone_in, file == "tall.ans" ? tall : pieces.at(file));
    const fs::path alone = dir_ / "alone.png";
    ASSERT_EQ(run(render + " " + in_quotes(alone_in) + " --out " + in_quotes(alone)), 0);
    const std::string bytes = file_text(alone);
    EXPECT_TRUE(file_text(out / picture) == bytes);
    EXPECT_TRUE(file_text(dir_ / "out6" / picture) == bytes);
  }
}

TEST_F(RenderCollection, WhatCannotBeDrawnIsALineAndTheRunGoesOn) {
  write_text(dir_ / "a.ans", "a");
  write_text(dir_ / "folder" / "b.ans", "b");
  write_text(dir_ / "damaged.zip", "PK\x03\x04 not an archive at all");
  const std::string render = std::string("'") + PRESENTER_RENDER + "'";
  const fs::path out = dir_ / "out";
  EXPECT_EQ(run(render + " " + in_quotes(dir_ / "a.ans") + " " + in_quotes(dir_ / "missing.ans") + " " +
                in_quotes(dir_ / "folder") + " " + in_quotes(dir_ / "damaged.zip") + " --out-dir " +
                in_quotes(out) + " 2> " + in_quotes(dir_ / "said")),
            1);
  const std::string said = file_text(dir_ / "said");
  EXPECT_NE(said.find("missing.ans: no such file\n"), std::string::npos) << said;
  EXPECT_NE(said.find("folder: a folder: -r draws the files in it\n"), std::string::npos) << said;
  EXPECT_NE(said.find("damaged.zip"), std::string::npos) << said;
  EXPECT_NE(said.find("render: 1 drawn, 0 refused, 3 left out, in "), std::string::npos) << said;
  EXPECT_EQ(files_below(out), (std::set<std::string>{"a.png"}));

  // The pictures' folder inside the collection is not walked: its pictures of a run before are no art.
  for (int twice = 0; twice < 2; ++twice)
    EXPECT_EQ(run(render + " -r " + in_quotes(dir_ / "folder") + " --out-dir " +
                  in_quotes(dir_ / "folder" / "pics") + " 2> /dev/null"),
              0);
  EXPECT_EQ(files_below(dir_ / "folder" / "pics"), (std::set<std::string>{"folder/b.png"}));
}

// Paths read from a list, one a line or NUL-separated; a file from standard input; a picture to
// standard output.
TEST_F(RenderCollection, ListsOfPathsAndTheStandardStreams) {
  write_text(dir_ / "one.ans", "one");
  write_text(dir_ / "name with\nnewline.ans", "two");
  const std::string render = std::string("'") + PRESENTER_RENDER + "'";
  const fs::path alone = dir_ / "one.png";
  ASSERT_EQ(run(render + " " + in_quotes(dir_ / "one.ans") + " --out " + in_quotes(alone)), 0);

  struct Case {
    std::string command;
    std::set<std::string> pictures;
  };
  const std::string d = dir_.string();
  const Case cases[] = {
      {"printf '%s\\n\\n' '" + d + "/one.ans' | " + render + " --files-from - --out-dir '" + d + "/lines'",
       {"one.png"}},
      {"printf '%s\\0%s\\0' '" + d + "/one.ans' '" + d + "/name with\nnewline.ans' | " + render +
           " --files-from - -0 --out-dir '" + d + "/nul'",
       {"one.png", "name with\nnewline.png"}},
      {render + " - --out-dir '" + d + "/stdin' < '" + d + "/one.ans'", {"stdin.png"}},
      // A list is no art file: it may be larger than the largest file drawn.
      {"{ yes '' | head -c 5000000; echo '" + d + "/one.ans'; } | " + render + " --files-from - --out-dir '" +
           d + "/long'",
       {"one.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(run(c.command + " 2> /dev/null"), 0);
  }
  EXPECT_EQ(files_below(dir_ / "lines"), cases[0].pictures);
  EXPECT_EQ(files_below(dir_ / "nul"), cases[1].pictures);
  EXPECT_TRUE(file_text(dir_ / "stdin" / "stdin.png") == file_text(alone));
  EXPECT_EQ(files_below(dir_ / "long"), cases[3].pictures);
  EXPECT_EQ(
      run(render + " - --out - < " + in_quotes(dir_ / "one.ans") + " > " + in_quotes(dir_ / "piped.png")), 0);
  EXPECT_TRUE(file_text(dir_ / "piped.png") == file_text(alone));
  EXPECT_EQ(
      run(render + " - --files-from - --out-dir " + in_quotes(dir_ / "x") + " < /dev/null 2> /dev/null"), 2)
      << "standard input is read once";
}

// --smallest: the same rows, in fewer bytes; a thumbnail beside each picture, as wide as asked.
TEST_F(RenderCollection, TheSmallestPicturesHoldTheSameRowsAndThumbnailsAreAsWideAsAsked) {
  std::string tall;
  for (int row = 0; row < 700; ++row)
    tall += "\x1b[" + std::to_string(31 + row % 7) + "mrow " + std::to_string(row) + " " +
            std::string(static_cast<std::size_t>(row % 50), '\xB1') + "\r\n";
  write_text(dir_ / "in" / "tall.ans", tall);
  write_text(dir_ / "in" / "short.ans", "\x1b[1;36mshort\r\n");
  const std::string render = std::string("'") + PRESENTER_RENDER + "' -r " + in_quotes(dir_ / "in");
  ASSERT_EQ(run(render + " --out-dir " + in_quotes(dir_ / "usual") + " 2> /dev/null"), 0);
  ASSERT_EQ(
      run(render + " --out-dir " + in_quotes(dir_ / "small") + " --smallest --thumbnail 100 2> /dev/null"),
      0);
  for (const std::string name : {"in/tall.png", "in/short.png"}) {
    SCOPED_TRACE(name);
    const Decoded usual = decoded(dir_ / "usual" / name);
    const Decoded small = decoded(dir_ / "small" / name);
    EXPECT_EQ(small.rows, usual.rows);
    EXPECT_EQ(small.width, usual.width);
    EXPECT_LT(fs::file_size(dir_ / "small" / name), fs::file_size(dir_ / "usual" / name));
    fs::path thumbnail = dir_ / "small" / name;
    thumbnail.replace_extension(".thumb.png");
    const Decoded thumb = decoded(thumbnail);
    EXPECT_EQ(thumb.width, 100u);
    EXPECT_EQ(thumb.height, usual.height * 100 / usual.width);
  }
}

// --screen took none of the look options: the final screen is drawn in the look asked for.
TEST_F(RenderCollection, TheFinalScreenIsDrawnInTheLookAskedFor) {
  write_text(dir_ / "piece.ans", "\x1b[1;33mon the screen\r\n");
  const std::string render =
      std::string("'") + PRESENTER_RENDER + "' " + in_quotes(dir_ / "piece.ans") + " --screen";
  struct Case {
    std::string look;
    std::uint32_t width;
    std::uint32_t height;
  };
  for (const Case& c : {Case{"", 720, 400}, Case{"--letter-spacing 8", 640, 400}, Case{"--aspect", 720, 540},
                        Case{"--font 'IBM VGA50'", 720, 200}}) {
    SCOPED_TRACE(c.look);
    ASSERT_EQ(run(render + " " + c.look + " --out " + in_quotes(dir_ / "screen.png")), 0);
    const Decoded d = decoded(dir_ / "screen.png");
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
  }
}

// Each picture's name in its folder: without the file's ending unless another file of the folder shares
// it, then whole; a picture another file already takes leaves the second out.
TEST(RenderCollectionNames, PicturesAreNamedWithoutTheEndingUnlessTwoWouldClash) {
  using render_tool::Step;
  struct File {
    std::string folder;
    std::string name;
    Step::Kind kind = Step::Kind::file;
  };
  struct Case {
    const char* what;
    std::vector<File> files;
    std::vector<std::string> pictures;  // "" where the file is left out
  };
  const Case cases[] = {
      {"one name a folder",
       {{"pack", "FILE_ID.DIZ"}, {"pack", "logo.ans"}},
       {"pack/FILE_ID.png", "pack/logo.png"}},
      {"base names clash",
       {{"", "x.adf"}, {"", "x.bin"}, {"", "y.ans"}},
       {"x.adf.png", "x.bin.png", "y.png"}},
      {"in two folders", {{"a", "x.adf"}, {"b", "x.bin"}}, {"a/x.png", "b/x.png"}},
      {"standard input", {{"", "-"}}, {"stdin.png"}},
      {"one whole name twice", {{"p", "x.ans"}, {"p", "x.ans"}}, {"p/x.ans.png", ""}},
      {"an archive is a folder",
       {{"", "pack.zip", Step::Kind::archive}, {"", "pack.ans"}},
       {"pack.zip", "pack.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Step> steps;
    for (const File& f : c.files) {
      Step s;
      s.kind = f.kind;
      s.source.shown = f.folder + "/" + f.name;
      s.source.name = f.name;
      s.source.folder = f.folder;
      steps.push_back(s);
    }
    render_tool::name_pictures(steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].kind == Step::Kind::left_out ? "" : steps[i].source.picture.generic_string(),
                c.pictures[i]);
    }
  }
}

// The pool runs batches inside batches (a pack's files, a tall picture's parts) to the end on as many
// threads as it has, never more of a batch at once than it allows, and throws a task's failure once
// every task has ended.
TEST(RenderPool, BatchesInsideBatchesEndAndKeepToTheirLimit) {
  for (const std::size_t threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    render_tool::Pool pool(threads);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> parts{0};
    pool.run(40, 3, [&](std::size_t) {
      const int now = ++running;
      for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      pool.run(8, 8, [&](std::size_t) { ++parts; });
      --running;
    });
    EXPECT_LE(most.load(), 3);
    EXPECT_EQ(parts.load(), 40 * 8);
    std::atomic<int> ended{0};
    EXPECT_THROW(pool.run(10, 10,
                          [&](std::size_t i) {
                            ++ended;
                            if (i == 4) throw std::runtime_error("a part failed");
                          }),
                 std::runtime_error);
    EXPECT_EQ(ended.load(), 10);
  }
  EXPECT_GE(render_tool::usable_processors(), 1u);
}

}  // namespace
