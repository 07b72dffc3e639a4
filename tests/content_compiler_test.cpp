/*
 * Runs the readers that turn menu, catalogue, screen text and picture files into the bytes the
 * programs carry, and checks both their results and the messages of their refusals. A reader takes
 * a name, used in its messages, and bytes already in memory, so a test can pass it a sample file,
 * an altered copy or bytes made on the spot. A refusal is a content::Error whose text opens with
 * that name and goes on to the place and the reason. Sample files come from the test data, while
 * the programs' own content is read again and compared with the arrays compiled into them.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "advert/advert.h"
#include "intro/intro.h"
#include "tools/content_compiler/readers.h"
#include "tools/content_compiler/sources.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;

const fs::path data_dir = fs::path(PRESENTER_SOURCE_DIR) / "tests" / "data";
const fs::path content_dir = PRESENTER_CONTENT_DIR;

std::string text_of(const content::Bytes& b) {
  return {b.begin(), b.end()};
}

content::Catalogue catalogue_file(const fs::path& p) {
  const content::Bytes b = content::read_file(p);
  // The view borrows the bytes of b, which is why they are held in a local until the reader has
  // finished.
  return content::catalogue_of(p.string(),
                               std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// Runs the check for a file of tests/data/bad by the kind its name starts with.
void check(const fs::path& p) {
  const std::string name = p.filename().string();
  const content::Bytes b = content::read_file(p);
  // The prefix alone picks the reader, so a new malformed file needs one of these five prefixes.
  // The results are dropped because only the exception matters.
  if (name.starts_with("menu-")) {
    content::menu_screen_of(p.string(), b);
  } else if (name.starts_with("catalogue-")) {
    catalogue_file(p);
  } else if (name.starts_with("piece-")) {
    content::screen_text_of(p.string(), b);
  } else if (name.starts_with("advert-")) {
    content::advert_screen_of(p.string(), b);
  } else if (name.starts_with("picture-")) {
    content::picture_of(p.string(), b);
  } else {
    // FAIL records the failure and returns without throwing, so the caller then reports the file
    // as accepted too. It can be used here because check returns nothing.
    FAIL() << name << ": a malformed file is named for the input it stands in for";
  }
}

// The text follows the file's path and need not be the whole message: some entries stop part way,
// as the one ending "(columns 10-11" does.
struct Refusal {
  const char* file;
  const char* says;  // where and what, as the message must put it
};

// Catalogue rows are given twice, counted from 1 and then as an index from 0, so row 13 goes with
// index 12. Both numbers have to agree with the sample when a row is moved.
const Refusal refusals[] = {
    {"piece-dollar-inside.ans", ": byte offset 21: a \"$\" inside a screen text"},
    {"piece-art-after-end-of-file-byte.ans",
     ": byte offset 19: an end-of-file byte 0x1A with 29 more bytes after it that are no SAUCE record"},
    {"advert-without-clear-screen.ans",
     ": byte offset 7: an advert screen must open with ESC \"[40m\" ESC \"[2J\""},
    {"menu-3999-bytes.bin", ": 3999 bytes: a menu screen is a BIN of exactly 4000 bytes"},
    {"menu-8000-bytes.bin", ": 8000 bytes: a menu screen is a BIN of exactly 4000 bytes"},
    {"catalogue-24-rows.txt", ": 24 rows: a catalogue has exactly 25"},
    {"catalogue-26-rows.txt", ": 26 rows: a catalogue has exactly 25"},
    {"catalogue-row-49-columns.txt", ": row 13 (catalogue index 12): 49 columns, longer than the 48"},
    {"catalogue-header-off-centre.txt",
     ": row 11 (catalogue index 10): not a group header, which rows 1, 8, 11, 14, "
     "17 and 21 are (not centred: 11 dashes on the left and 14 on the right"},
    {"catalogue-header-without-right-dashes.txt", ": row 14 (catalogue index 13): not a group header"},
    {"catalogue-piece-row-where-a-header-belongs.txt", ": row 21 (catalogue index 20): not a group header"},
    {"catalogue-piece-row-without-colon.txt",
     ": row 4 (catalogue index 3): not a piece row of the form code, colon, description (columns 10-11"},
    {"catalogue-piece-code-10-characters.txt",
     ": row 5 (catalogue index 4): not a piece row of the form code, "
     "colon, description (the code is at most 8 characters"},
    {"catalogue-character-not-in-code-page-437.txt",
     ": row 23 (catalogue index 22): column 21: U+20AC has no code page 437 character"},
    {"catalogue-overlong-utf8-escape.txt",
     ": row 6 (catalogue index 5): column 16 (byte 16 of the row): not UTF-8"},
    {"picture-not-a-png.png", ": not a PNG file (it does not start with the PNG signature)"},
    {"picture-319x200.png", ": 319x200 pixels: a picture is 320x200"},
    {"picture-rgb-colour.png", ": RGB colour (8 bits a sample): a picture must be indexed"},
    {"picture-greyscale-of-4-bits.png", ": greyscale (4 bits a sample): a picture must be indexed"},
    {"picture-palette-of-257-entries.png", ": a palette of 257 entries: a picture has at most 256 colours"},
    {"picture-cut-off-in-its-pixels.png",
     ": byte offset 93: the IDAT chunk claims 619 bytes, more than the file"},
};

TEST(ContentCompiler, EachMalformedFileIsRefusedWithItsOwnMessage) {
  std::set<std::string> covered;
  for (const Refusal& r : refusals) {
    const fs::path p = data_dir / "bad" / r.file;
    covered.insert(r.file);
    try {
      // Returning normally is the failure here. An exception of another type is not caught below
      // and fails the test as well.
      check(p);
      ADD_FAILURE() << r.file << " was accepted";
    } catch (const content::Error& e) {
      // A result of 0 means that the message begins with the path and the expected text. A file
      // missing from the directory also ends here, since its "no such file" does not match.
      EXPECT_EQ(std::string(e.what()).find(p.string() + r.says), 0u) << r.file << "\n  said: " << e.what();
    }
  }
  // The loop above goes from the table to the files and this one goes back, so a sample added
  // without an expected message is noticed instead of never being run.
  for (const auto& entry : fs::directory_iterator(data_dir / "bad")) {
    EXPECT_TRUE(covered.contains(entry.path().filename().string()))
        << entry.path().filename() << " has no expected message here";
  }
}

TEST(ContentCompiler, PieceDropsTheSauceRecordWithTheEndOfFileByteThatOpensIt) {
  // Both the comment block and the record hold a "$", which must not count: they are not shown. The
  // 0x1A before them is the record's, not a glyph for the console (it drew an arrow where the cursor was).
  const content::Bytes file = content::read_file(data_dir / "good" / "piece-with-comments-and-sauce.ans");
  const std::string art = "\x1b[40m\x1b[2J\x1b[1;32mKept up to the end-of-file byte\x1b[0m\x1b[255D";
  // The reader adds the "$" that ends a screen text, which is why each expected result here has
  // one more byte than the text kept from the file.
  EXPECT_EQ(text_of(content::screen_text_of("p", file)), art + "$");

  // A piece that ends with a 0x1A of its own keeps it before the record's.
  content::Bytes own_eof = file;
  // The insertion goes just in front of the 0x1A already there, giving two in a row, and only the
  // second may be dropped.
  own_eof.insert(own_eof.begin() + static_cast<std::ptrdiff_t>(art.size()), 0x1A);
  EXPECT_EQ(text_of(content::screen_text_of("p", own_eof)), art + "\x1a$");

  const auto no_eof = content::screen_text_of(
      "p", content::read_file(data_dir / "good" / "piece-with-sauce-and-no-end-of-file-byte.ans"));
  // The record is found even with no end-of-file byte before it, and the text is then kept up to
  // its last byte, the line feed included.
  EXPECT_EQ(text_of(no_eof), "\x1b[0mNo end-of-file byte\r\n$");

  const std::string plain = "\x1b[1;31mred\x1b[0m\r\n";
  // Without a record nothing is removed, and the "$" is the one change.
  EXPECT_EQ(text_of(content::screen_text_of("p", content::Bytes(plain.begin(), plain.end()))), plain + "$");
}

TEST(ContentCompiler, TextIsAtMostOneMebibyteWithItsDollar) {
  // Past that the compile-time check of the "$" would stop the build with a compiler's message instead.
  EXPECT_EQ(content::screen_text_of("p", content::Bytes(content::largest_text - 1, 0xDB)).size(),
            content::largest_text);
  try {
    // The limit counts the "$": 1048575 bytes and the "$" just fit, and one byte more is refused.
    // The offset in the message, 1048575, is that of the first byte with no room. The filler 0xDB
    // is neither a "$" nor an end-of-file byte, so nothing but the length can cause the refusal.
    content::screen_text_of("p", content::Bytes(content::largest_text, 0xDB));
    ADD_FAILURE() << "accepted";
  } catch (const content::Error& e) {
    EXPECT_STREQ(
        e.what(),
        "p: byte offset 1048575: longer than the 1048576 bytes a screen text may have with its \"$\"");
  }
}

TEST(ContentCompiler, MenuBinKeepsItsCellsAndDropsAnEditorsSauce) {
  const content::Bytes file = content::read_file(data_dir / "good" / "menu-with-sauce.bin");
  const content::MenuScreen menu = content::menu_screen_of("m", file);
  // The comparison runs over the menu's length, so the file's bytes after the cells, which hold
  // the record, are left out of it.
  EXPECT_TRUE(std::equal(menu.begin(), menu.end(), file.begin()));
  // Without the record the same file is simply too long.
  EXPECT_THROW(content::menu_screen_of("m", content::Bytes(file.begin(), file.begin() + 4001)),
               content::Error);
}

TEST(ContentCompiler, CatalogueIsTurnedIntoCodePage437AndPaddedTo48Columns) {
  const content::Catalogue c = catalogue_file(data_dir / "good" / "catalogue.txt");
  const auto row = [&](std::size_t i) { return std::string(c[i].begin(), c[i].end()); };
  // The three shades take three bytes each in UTF-8 but one each in code page 437, so the padding
  // to 48 has to be counted after the conversion, not in bytes of the file.
  EXPECT_EQ(row(2), "PC02     : Lighthouse \xB0\xB1\xB2 study                 ");
  // The literal is split because a, d and e are hexadecimal digits, which the escape \x87 would
  // otherwise take in as part of its number.
  EXPECT_EQ(row(3),
            "PC03     : Caf\x82 fa\x87"
            "ade                          ");
  // "PC07     : Orchard" is 18 columns, and 30 spaces make it 48.
  EXPECT_EQ(row(8), "PC07     : Orchard" + std::string(30, ' '));         // stored short, padded
  EXPECT_EQ(row(7), "----------------ANSI art by Nilo----------------");  // the unspaced header form
  EXPECT_EQ(row(0), "---------- ANSI art by Quiet Harbour -----------");
}

TEST(ContentCompiler, HeaderIsCentredWithTheOddDashOnTheRight) {
  // " ANSI art by Vey " is 17 columns, leaving 31 dashes; " ANSI art by Nilo " leaves 30.
  struct Case {
    const char* artist;
    std::size_t left;
    bool centred;
  };
  // For each artist one row has the right number of dashes on the left, and the others move a
  // single dash to one side or the other. "Vey" needs 15 and 16, "Nilo" 15 and 15.
  const Case cases[] = {{"Vey", 15, true},  {"Vey", 16, false},  {"Vey", 14, false},
                        {"Nilo", 15, true}, {"Nilo", 14, false}, {"Nilo", 16, false}};
  std::string good = [] {
    const content::Bytes b = content::read_file(data_dir / "good" / "catalogue.txt");
    return std::string(b.begin(), b.end());
  }();
  for (const Case& k : cases) {
    const std::string title = std::string(" ANSI art by ") + k.artist + " ";
    // The right side takes what is left of 48, so the row keeps its full length and only the
    // centring can be at fault: "Vey" with 16 on the left gets 48 - 17 - 16 = 15 on the right.
    const std::string header =
        std::string(k.left, '-') + title + std::string(48 - title.size() - k.left, '-');
    // The new header replaces the first row. The rest is taken from the first line feed onwards,
    // which keeps that row's ending and the 24 rows after it.
    std::string text = header + good.substr(good.find('\n'));
    if (k.centred) {
      EXPECT_NO_THROW(content::catalogue_of("c", text)) << header;
    } else {
      EXPECT_THROW(content::catalogue_of("c", text), content::Error) << header;
    }
  }
}

TEST(ContentCompiler, PiecesTakeTheOrderOfTheirNamesWhateverOrderTheyAreGivenIn) {
  content::ViewerFiles files{
      content_dir / "viewer" / "menu.bin", content_dir / "viewer" / "catalogue.txt", {}};
  for (const auto& entry : fs::directory_iterator(content_dir / "viewer" / "pieces"))
    files.pieces.push_back(entry);
  // A directory is listed in no particular order, so the list is sorted to give a known starting
  // point before it is reversed.
  std::sort(files.pieces.begin(), files.pieces.end());
  const std::string sorted = content::viewer_source(files);
  std::reverse(files.pieces.begin(), files.pieces.end());
  // The generated source must be the same text in both cases. If it followed the order given,
  // pieces could end up beside other pieces' catalogue rows, depending on how the files were
  // listed.
  EXPECT_EQ(content::viewer_source(files), sorted);
}

// A 320x200 PNG as a paint program saves it: indexed when a colour map is given (libpng picks the bit
// depth from the number of entries), else 8-bit greyscale.
content::Bytes png_file(std::span<const std::uint8_t> pixels,
                        const std::vector<std::uint8_t>& colour_map = {}) {
  // libpng wants the structure zeroed and its version set before the first call. Both are needed
  // for the calls below to be accepted.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 320;
  image.height = 200;
  image.format = colour_map.empty() ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB_COLORMAP;
  // The map holds three bytes a colour, red, green and blue, so 48 bytes are 16 entries.
  image.colormap_entries = static_cast<png_uint_32>(colour_map.size() / 3);
  const void* map = colour_map.empty() ? nullptr : colour_map.data();
  png_alloc_size_t size = 0;
  // With no buffer the first call only works out the size, and the second writes the file. The row
  // stride of 0 means rows without gaps, so pixels must hold 320 x 200 = 64000 bytes. EXPECT is
  // used because ASSERT cannot return from a function that has a result.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map)) << image.message;
  content::Bytes file(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, map))
      << image.message;
  // The second call sets size to the bytes it wrote, and the buffer is cut to that so that nothing
  // follows the end of the PNG.
  file.resize(size);
  return file;
}

TEST(ContentCompiler, PicturePixelsAreTheirIndicesAndThePaletteTheDacsSixBits) {
  // Widens a 6-bit level to 8 bits by repeating its top two bits at the bottom: 63 becomes 252 + 3
  // = 255 and 21 becomes 84 + 1 = 85.
  const auto saved = [](unsigned c6) { return static_cast<std::uint8_t>(c6 << 2 | c6 >> 4); };
  struct Case {
    const char* what;
    unsigned entries;  // 0: greyscale
    std::vector<std::uint8_t> colour_map;
    std::vector<std::uint8_t> palette;  // the 6-bit palette expected, padded with black
  };
  std::vector<Case> cases;
  {
    // Every 6-bit level, saved as paint programs widen it, comes back exactly.
    Case k{"64 entries of 6-bit levels", 64, {}, std::vector<std::uint8_t>(768)};
    for (unsigned i = 0; i < 64; ++i) {
      // The three components run differently, up, down and at half speed, so a reader that
      // exchanged red, green and blue would be caught. Entry 63 is 63, 0, 31.
      for (const unsigned c : {i, 63 - i, i / 2}) k.colour_map.push_back(saved(c));
      k.palette[3 * i] = static_cast<std::uint8_t>(i);
      k.palette[3 * i + 1] = static_cast<std::uint8_t>(63 - i);
      k.palette[3 * i + 2] = static_cast<std::uint8_t>(i / 2);
    }
    cases.push_back(k);
  }
  {
    Case k{"16 entries, 4 bits a pixel", 16, {}, std::vector<std::uint8_t>(768)};
    for (unsigned i = 0; i < 16; ++i) {
      // The levels stay within 6 bits: the last entry, i = 15, is 60, 61, 62.
      for (unsigned c = 0; c < 3; ++c) k.colour_map.push_back(saved(4 * i + c));
      for (unsigned c = 0; c < 3; ++c) k.palette[3 * i + c] = static_cast<std::uint8_t>(4 * i + c);
    }
    cases.push_back(k);
  }
  {
    Case k{"8-bit greyscale: a grey palette", 0, {}, {}};
    // With no colour map in the file the palette has to be made by the reader: grey i becomes
    // three equal components, so 255 gives 63, 63, 63.
    for (unsigned i = 0; i < 256; ++i)
      k.palette.insert(k.palette.end(), 3, content::dac_component(static_cast<std::uint8_t>(i)));
    cases.push_back(k);
  }
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::uint8_t> pixels(64000);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Each row starts 3 further on than the one above, so rows that were shifted or exchanged
      // would not match. The remainder keeps the index inside the colour map: with 16 entries the
      // first pixel of row 1 is 3.
      pixels[i] = static_cast<std::uint8_t>((i % 320 + 3 * (i / 320)) % (k.entries ? k.entries : 256));
    }
    const content::PictureRecord record = content::picture_of("p", png_file(pixels, k.colour_map));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), record.begin()));
    // The record is the 64000 pixels followed by the palette's 768 bytes. The expected palette is
    // full length, so the zeros after the file's last colour are compared too.
    EXPECT_TRUE(std::equal(k.palette.begin(), k.palette.end(), record.begin() + 64000));
  }

  // Any other 8-bit component takes the nearest 6-bit level.
  for (unsigned v = 0; v < 256; ++v) {
    // 128 gives 31.62 and so 32. No value falls halfway between two levels, because 255 is odd, so
    // the way lround treats halves does not matter.
    EXPECT_EQ(content::dac_component(static_cast<std::uint8_t>(v)), std::lround(v * 63.0 / 255.0)) << v;
  }
}

std::string shown(const common::ScreenText& t) {
  return {reinterpret_cast<const char*>(t.shown().data()), t.shown().size()};
}

TEST(ContentCompiler, ProgramsCarryTheContentFilesExactly) {
  const content::Bytes menu = content::read_file(content_dir / "viewer" / "menu.bin");
  EXPECT_TRUE(std::equal(viewer::menu_screen.begin(), viewer::menu_screen.end(), menu.begin()));

  const content::Catalogue catalogue = catalogue_file(content_dir / "viewer" / "catalogue.txt");
  for (std::size_t i = 0; i < viewer::catalogue_rows; ++i) EXPECT_EQ(viewer::catalogue[i], catalogue[i]) << i;

  std::vector<fs::path> pieces;
  for (const auto& entry : fs::directory_iterator(content_dir / "viewer" / "pieces")) pieces.push_back(entry);
  std::sort(pieces.begin(), pieces.end());
  // ASSERT stops the test here because the loop below takes a file for each filled row and would
  // read past the end of a shorter list.
  ASSERT_EQ(pieces.size(), 19u);
  std::size_t next = 0;
  for (std::size_t i = 0; i < viewer::catalogue_rows; ++i) {
    // A row with no piece takes no file, so next moves on only for filled rows. The 25 rows less
    // the 6 that are group headers give the 19 pieces.
    if (viewer::piece_table[i] == nullptr) continue;
    const content::Bytes file = content::read_file(pieces[next++]);
    EXPECT_EQ(shown(*viewer::piece_table[i]),
              text_of(content::Bytes(content::ans_body(file).begin(), content::ans_body(file).end())))
        << pieces[next - 1];
  }
  // Catches a table with fewer pieces than there are files, which the comparisons in the loop
  // would not show.
  EXPECT_EQ(next, 19u);

  for (const auto& [screen, file] :
       {std::pair{&advert::screen_1, "screen1.ans"}, {&advert::screen_2, "screen2.ans"}}) {
    const content::Bytes b = content::read_file(content_dir / "advert" / file);
    EXPECT_EQ(shown(*screen),
              text_of(content::Bytes(content::ans_body(b).begin(), content::ans_body(b).end())));
  }

  for (const auto& [picture, file] :
       {std::pair{&intro::picture_a, "picture_a.png"}, {&intro::picture_b, "picture_b.png"}}) {
    const content::PictureRecord record =
        content::picture_of(file, content::read_file(content_dir / "intro" / file));
    // The comparison is of raw bytes over the whole record, so the intro's picture must hold its
    // pixels and then its palette with no gap between them.
    EXPECT_EQ(std::memcmp(picture, record.data(), record.size()), 0) << file;
  }
}

// A directory given as a file was refused without its name; a 200 MiB file was read whole first.
TEST(ContentCompiler, ContentFilesAreRefusedByKindAndSizeBeforeReading) {
  const fs::path dir = fs::temp_directory_path() / ("content_files_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path huge = dir / "huge.ans";
  { std::ofstream(huge, std::ios::binary).put('x'); }
  // The file must exist before it can be resized, so one byte is written first and the stream
  // closed. 200 x 1048576 is the 209715200 in the message below.
  fs::resize_file(huge, 200u << 20);  // sparse: nothing to read until someone reads it
  struct Case {
    fs::path file;
    std::string says;
  };
  const Case cases[] = {
      {dir, dir.string() + ": not a file"},
      {dir / "missing.ans", (dir / "missing.ans").string() + ": no such file"},
      {huge, huge.string() + ": 209715200 bytes, larger than any content file may be (4194304)"},
  };
  for (const Case& k : cases) {
    try {
      content::read_file(k.file);
      ADD_FAILURE() << k.file << " was read";
    } catch (const content::Error& e) {
      // The whole message is compared here, so the path must appear once and nothing may follow
      // the reason.
      EXPECT_EQ(std::string(e.what()), k.says);
    }
  }
  fs::remove_all(dir);
}

// A chunk length is read before libpng allocates the chunk: one that claims 2 GiB was allocated first
// (2.1 GB for a 141-byte file); image data far past 64,000 pixels was inflated whole (a 4 MB file of
// 4 GiB) only to be thrown away.
TEST(ContentCompiler, PictureChunksAreMeasuredBeforeTheyAreRead) {
  const content::Bytes good = content::read_file(content_dir / "intro" / "picture_a.png");
  const std::string file(good.begin(), good.end());
  // Builds a PNG chunk: the length with its highest byte first, the type, the data and the
  // checksum. The length is a separate argument so that it can claim more than the data really
  // holds.
  const auto chunk = [](const std::string& type, const std::string& data, std::uint32_t length) {
    std::string c;
    for (int s = 24; s >= 0; s -= 8) c += static_cast<char>((length >> s) & 0xFF);
    c += type + data;
    // The checksum covers the type and the data but not the length, hence the 4 bytes skipped. It
    // is correct even for the false length, so it gives no other reason for a refusal.
    const auto crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(c.data() + 4),
                           static_cast<uInt>(c.size() - 4));
    for (int s = 24; s >= 0; s -= 8) c += static_cast<char>((crc >> s) & 0xFF);
    return c;
  };
  // The name found is a chunk's second field. Going back 4 bytes gives the start of its length,
  // where another chunk can be inserted without splitting this one.
  const std::size_t idat = file.find("IDAT") - 4;
  const std::size_t iend = file.find("IEND") - 4;
  // 16 MiB of zeros, deflated, ten times over after the picture's stream: 160 MiB of pixels to throw away.
  std::string zeros(16 << 20, '\0');
  // compressBound gives the largest size the result can have, so compress has room enough. It
  // takes size as the room available and leaves the actual length in it.
  std::vector<Bytef> deflated(compressBound(static_cast<uLong>(zeros.size())));
  uLongf size = static_cast<uLongf>(deflated.size());
  compress(deflated.data(), &size, reinterpret_cast<const Bytef*>(zeros.data()),
           static_cast<uLong>(zeros.size()));
  std::string extra;
  // These chunks have true lengths and checksums, so each is well formed by itself and only the
  // amount of image data can be refused.
  for (int i = 0; i < 200; ++i)
    extra += chunk("IDAT", std::string(reinterpret_cast<char*>(deflated.data()), size),
                   static_cast<std::uint32_t>(size));
  struct Case {
    const char* name;
    std::string bytes;
    std::string says;
  };
  const Case cases[] = {
      {"tEXt claims 2 GiB", file.substr(0, idat) + chunk("tEXt", "Comment", 0x7FFFFFF0) + file.substr(idat),
       ": byte offset " + std::to_string(idat) +
           ": the tEXt chunk claims 2147483632 bytes, more than the file holds"},
      {"image data past the picture", file.substr(0, iend) + extra + file.substr(iend),
       ": image data past the 130448 bytes a 320x200 picture can need"},
  };
  for (const Case& c : cases) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                              c.bytes.size());
    try {
      content::picture_of("p.png", bytes);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const content::Error& e) {
      // The expected text is looked for anywhere in the message because the second case leaves its
      // byte offset open. The check after it still requires the message to begin with the name and
      // an offset.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << "\n  said: " << e.what();
      EXPECT_EQ(std::string(e.what()).find("p.png: byte offset "), 0u) << e.what();
    }
  }
}

}  // namespace
