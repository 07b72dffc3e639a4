#include "art/sauce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tools/content_compiler/readers.h"

namespace {

namespace fs = std::filesystem;

const fs::path art_dir = fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data" / "art";
const fs::path bad_dir = fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data" / "art-bad";

TEST(Sauce, ReadsEveryFieldAndTheCommentBlock) {
  const content::Bytes file = content::read_file(art_dir / "wide-ice.bin");
  const art::SauceRead read = art::read_sauce(file);
  ASSERT_TRUE(read.sauce);
  const art::Sauce& s = *read.sauce;
  EXPECT_EQ(s.version, "00");
  EXPECT_EQ(s.title, "Wide harbour");
  EXPECT_EQ(s.author, "Fixture maker");
  EXPECT_EQ(s.group, "Test works");
  EXPECT_EQ(s.date, "19960214");
  EXPECT_EQ(s.file_size, 960u);
  EXPECT_EQ(s.data_type, art::DataType::binary_text);
  EXPECT_EQ(s.file_type, 80);
  EXPECT_EQ(s.columns(), 160);  // BinaryText's width is twice its file type
  EXPECT_EQ(s.rows(), std::nullopt);
  EXPECT_TRUE(s.ice_colours);
  EXPECT_EQ(s.letter_spacing, art::LetterSpacing::nine);
  EXPECT_EQ(s.aspect_ratio, art::AspectRatio::legacy);
  EXPECT_EQ(s.font_name, "IBM VGA");
  EXPECT_EQ(s.comments, (std::vector<std::string>{"First comment line", "Second, padded"}));
  // The data ends before the end-of-file byte, the block of 5 + 2 x 64 bytes and the record.
  EXPECT_EQ(read.data_end, 960u);
  EXPECT_EQ(file.size(), 960u + 1 + 5 + 128 + 128);
  EXPECT_TRUE(read.notes.empty()) << read.notes.front();
}

TEST(Sauce, FlagsByteDecodedAndItsMeaninglessValuesNoted) {
  struct Case {
    std::uint8_t flags;
    bool ice;
    art::LetterSpacing spacing;
    art::AspectRatio aspect;
    std::size_t notes;
  };
  using LS = art::LetterSpacing;
  using AR = art::AspectRatio;
  const Case cases[] = {
      {0x00, false, LS::unsaid, AR::unsaid, 0}, {0x01, true, LS::unsaid, AR::unsaid, 0},
      {0x02, false, LS::eight, AR::unsaid, 0},  {0x04, false, LS::nine, AR::unsaid, 0},
      {0x06, false, LS::unsaid, AR::unsaid, 1}, {0x08, false, LS::unsaid, AR::legacy, 0},
      {0x10, false, LS::unsaid, AR::square, 0}, {0x18, false, LS::unsaid, AR::unsaid, 1},
      {0x1F, true, LS::unsaid, AR::unsaid, 2},  {0xE5, true, LS::nine, AR::unsaid, 0},
  };
  content::Bytes file = content::read_file(art_dir / "spaced-9.bin");
  for (const Case& c : cases) {
    file[file.size() - 128 + 105] = c.flags;
    const art::SauceRead read = art::read_sauce(file);
    ASSERT_TRUE(read.sauce);
    EXPECT_EQ(read.sauce->ice_colours, c.ice) << int{c.flags};
    EXPECT_EQ(read.sauce->letter_spacing, c.spacing) << int{c.flags};
    EXPECT_EQ(read.sauce->aspect_ratio, c.aspect) << int{c.flags};
    EXPECT_EQ(read.notes.size(), c.notes) << int{c.flags};
  }
}

TEST(Sauce, RecordsWrongInTheKnownWaysAreReadWithANoteForEachRepair) {
  struct Case {
    const char* file;
    std::vector<std::string> comments;
    std::vector<std::string> notes;  // a part of each note, in order
  };
  const Case cases[] = {
      {"sauce-comment-count-3-block-of-2.bin",
       {"one", "two"},
       {"SAUCE says 3 comment lines and the block holds 2: the 2 taken"}},
      {"sauce-without-end-of-file-byte.bin", {}, {"no end-of-file byte before the SAUCE record"}},
      {"sauce-nonsense-sizes.bin",
       {},
       {"letter spacing 3 has no meaning", "aspect ratio 3 has no meaning",
        "SAUCE says 200 comment lines and no comment block is there: none taken",
        "SAUCE gives the file size as 99999 bytes; the data has 32"}},
  };
  for (const Case& c : cases) {
    const art::SauceRead read = art::read_sauce(content::read_file(bad_dir / c.file));
    ASSERT_TRUE(read.sauce) << c.file;
    EXPECT_EQ(read.data_end, 32u) << c.file;  // 16 cells, whatever the record says
    EXPECT_EQ(read.sauce->comments, c.comments) << c.file;
    ASSERT_EQ(read.notes.size(), c.notes.size()) << c.file;
    for (std::size_t k = 0; k < c.notes.size(); ++k) {
      EXPECT_NE(read.notes[k].find(c.notes[k]), std::string::npos) << c.file << ": " << read.notes[k];
    }
  }
}

TEST(Sauce, AFileWithoutARecordIsAllData) {
  const content::Bytes no_record = content::read_file(art_dir / "ragged-no-sauce.bin");
  // "SAUCE" anywhere but 128 bytes from the end is art, not a record.
  content::Bytes moved = content::read_file(art_dir / "spaced-9.bin");
  moved.push_back(0);
  for (const content::Bytes& file :
       {no_record, moved, content::Bytes{'S', 'A', 'U', 'C', 'E'}, content::Bytes{}}) {
    const art::SauceRead read = art::read_sauce(file);
    EXPECT_FALSE(read.sauce);
    EXPECT_EQ(read.data_end, file.size());
    EXPECT_TRUE(read.notes.empty());
  }
}

TEST(Sauce, WidthAndHeightWhereTheTypeDefinesThem) {
  struct Case {
    art::DataType type;
    std::uint8_t file_type;
    std::optional<int> columns, rows;
  };
  const Case cases[] = {
      {art::DataType::character, 1, 132, 50},  // ANSi
      {art::DataType::character, 8, 132, 50},  // Tundra
      {art::DataType::character, 3, {}, {}},   // RIP: its TInfo are pixels
      {art::DataType::character, 6, {}, {}},   // HTML
      {art::DataType::xbin, 0, 132, 50},      {art::DataType::binary_text, 66, 132, {}},
      {art::DataType::bitmap, 0, {}, {}},
  };
  for (const Case& c : cases) {
    art::Sauce s;
    s.data_type = c.type;
    s.file_type = c.file_type;
    s.tinfo = {132, 50, 0, 0};
    EXPECT_EQ(s.columns(), c.columns) << int(c.type) << "/" << int{c.file_type};
    EXPECT_EQ(s.rows(), c.rows) << int(c.type) << "/" << int{c.file_type};
  }
}

TEST(Sauce, CellHeightOfThePcFontNames) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"IBM VGA", 16},
      {"IBM VGA 437", 16},
      {"IBM VGA50 865", 8},
      {"IBM VGA25G", 19},
      {"IBM EGA", 14},
      {"IBM EGA43", 8},
      {"IBM VGAX", {}},
      {"Amiga Topaz 1", {}},
      {"", {}},
      // The names in any case and with spaces around them, as the table of fonts reads them.
      {"ibm vga50", 8},
      {" IBM EGA43", 8},
  };
  for (const auto& [name, height] : cases) EXPECT_EQ(art::cell_height_of_font(name), height) << name;
}

}  // namespace
