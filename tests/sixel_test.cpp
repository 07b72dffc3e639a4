#include "pc/sixel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/ansi_art.h"

namespace {

constexpr std::uint32_t clear = pc::Picture::clear;
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t green = 0x00FF00;
constexpr std::uint32_t blue = 0x0000FF;

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::uint32_t pixel(const pc::Picture& p, int x, int y) {
  return p
      .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)];
}

struct Pixel {
  int x;
  int y;
  std::uint32_t colour;
};

struct DecoderCase {
  const char* name;
  std::string parameters;  // P1;P2;P3
  std::string data;
  int width;
  int height;
  std::vector<Pixel> pixels;
  bool cut_right = false;
  bool cut_below = false;
  int cursor_y = 0;
  pc::SixelDecoder::Limits limits{.width = 640, .pixels = std::size_t{1} << 20};
};

// Each command of the data, the parameters' choices, and the malformed and the oversized.
TEST(Sixel, DecoderTable) {
  const std::string r = "#1;2;100;0;0";  // register 1 red, selected
  const std::string b = "#2;2;0;0;100";  // register 2 blue, selected
  const DecoderCase cases[] = {
      {"a sixel, bit 0 the top pixel, 1:1 by P1 9",
       "9;1",
       r + "A",
       1,
       6,
       {{0, 0, clear}, {0, 1, red}, {0, 2, clear}}},
      {"P1 none is 2:1: each pixel two rows",
       ";1",
       r + "A",
       1,
       12,
       {{0, 1, clear}, {0, 2, red}, {0, 3, red}}},
      {"P1 2 is 5:1", "2;1", r + "@", 1, 30, {{0, 4, red}, {0, 5, clear}}},
      {"P1 3 is 3:1", "3;1", r + "@", 1, 18, {{0, 2, red}, {0, 3, clear}}},
      {"raster attributes' aspect in place of P1's, and their size",
       "0;1",
       "\"1;1;4;3" + r + "@",
       4,
       6,
       {{0, 0, red}, {0, 1, clear}, {3, 0, clear}}},
      {"raster attributes 3:1 by Pan:Pad", "9;1", "\"6;2" + r + "@", 1, 18, {{0, 2, red}, {0, 3, clear}}},
      {"raster attributes after a sixel count for nothing", "9;1", r + "@\"1;1;9;9", 1, 6, {{0, 0, red}}},
      {"P2 0: the raster area and the 0 bits in register 0",
       "9;0",
       "#0;2;0;0;100\"1;1;3;2" + r + "@",
       3,
       6,
       {{0, 0, red}, {0, 1, blue}, {2, 1, blue}, {2, 5, blue}}},
      {"P2 2 as P2 0, register 0 black from the start", "9;2", r + "@", 1, 6, {{0, 1, black}}},
      {"HLS: hue 0 blue, 120 red, 240 green",
       "9;1",
       "#1;1;0;50;100@#2;1;120;50;100A#3;1;240;50;100B",
       3,
       6,
       {{0, 0, blue}, {1, 1, red}, {2, 0, green}, {2, 1, green}}},
      {"HLS grey: saturation 0", "9;1", "#1;1;77;50;0@", 1, 6, {{0, 0, 0x808080}}},
      {"RGB in percent, rounded", "9;1", "#1;2;50;20;100@", 1, 6, {{0, 0, 0x8033FF}}},
      {"values past 100 are 100", "9;1", "#1;2;250;0;0@", 1, 6, {{0, 0, red}}},
      {"#Pc alone selects, keeping the register", "9;1", r + b + "#1@", 1, 6, {{0, 0, red}}},
      {"the registers start at the VT340's colours",
       "9;1",
       "#3@#7A",
       2,
       6,
       {{0, 0, 0x33CC33}, {1, 1, 0x878787}}},
      {"register 0 is selected at the start", "9;1", "#0;2;0;100;0@", 1, 6, {{0, 0, green}}},
      {"an introducer of another system leaves the register",
       "9;1",
       "#3;7;100;0;0@",
       1,
       6,
       {{0, 0, 0x33CC33}}},
      {"a register past the 256 wraps", "9;1", "#257;2;100;0;0#1@", 1, 6, {{0, 0, red}}},
      {"a number past 65535 saturates (65535 is register 255)",
       "9;1",
       "#99999999;2;0;0;100#255@",
       1,
       6,
       {{0, 0, blue}}},
      {"a repeat", "9;1", r + "!5@", 5, 6, {{4, 0, red}}},
      {"a repeat of 0 is one sixel", "9;1", r + "!0@", 1, 6, {{0, 0, red}}},
      {"a repeat counts for the next sixel only", "9;1", r + "!3#1@@", 2, 6, {{1, 0, red}}},
      {"$ returns to the left edge, another colour over the band",
       "9;1",
       r + "@@$" + b + "AA",
       2,
       6,
       {{0, 0, red}, {1, 1, blue}, {0, 2, clear}}},
      {"- starts the next band at the left edge",
       "9;1",
       r + "@@-" + b + "@",
       2,
       12,
       {{0, 6, blue}, {1, 6, clear}, {1, 0, red}},
       false,
       false,
       6},
      {"a band crossed with nothing drawn in it still moves the cursor",
       "9;1",
       r + "@--",
       1,
       6,
       {{0, 0, red}},
       false,
       false,
       12},
      {"bytes of no command are ignored", "9;1", r + "@\r\n \x7f\x80@", 2, 6, {{1, 0, red}}},
      {"a command cut by another byte is acted on as it stands", "9;1", "#1;2;100@", 1, 6, {{0, 0, red}}},
      {"no data: an empty picture", "9;0", "", 0, 0, {}},
      {"a repeat past the right edge is drawn to the edge",
       "9;1",
       r + "!65535@",
       16,
       6,
       {{15, 0, red}},
       true,
       false,
       0,
       {.width = 16, .pixels = 4096}},
      {"raster attributes past the right edge too",
       "9;1",
       "\"1;1;40;6" + r + "@",
       16,
       6,
       {{0, 0, red}},
       true,
       false,
       0,
       {.width = 16, .pixels = 4096}},
      {"bands past the pixels allowed are dropped",
       "9;1",
       r + "!16@-!16@-!16@",
       16,
       12,
       {{0, 6, red}},
       false,
       true,
       12,
       {.width = 64, .pixels = 16 * 12}},
      {"a raster size past the pixels allowed draws no background",
       "9;0",
       "\"1;1;64;4000",
       0,
       0,
       {},
       false,
       true,
       0,
       {.width = 64, .pixels = 4096}},
  };
  for (const DecoderCase& c : cases) {
    SCOPED_TRACE(c.name);
    pc::SixelDecoder decoder(bytes_of(c.parameters), c.limits);
    pc::Picture picture;
    decoder.feed(bytes_of(c.data), picture);
    decoder.finish(picture);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width * picture.height));
    for (const Pixel& p : c.pixels) {
      EXPECT_EQ(pixel(picture, p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }
    EXPECT_EQ(decoder.cut_right(), c.cut_right);
    EXPECT_EQ(decoder.cut_below(), c.cut_below);
    EXPECT_EQ(decoder.cursor_y(), c.cursor_y);
    EXPECT_LE(picture.pixels.size(), c.limits.pixels);
  }
}

// The data in writes of any size draws the same picture, a picture found a column at a time among them.
TEST(Sixel, DataInPiecesDrawsTheSame) {
  std::string data = "\"1;1;3;3#1;2;100;0;0";
  for (int band = 0; band < 20; ++band) {
    for (int x = 0; x <= band * 7; ++x) data += static_cast<char>('?' + (x + band) % 64);
    data += band % 3 == 0 ? "$#2;1;200;40;60!9~-" : "-";
  }
  const auto decode = [&](std::size_t piece) {
    pc::SixelDecoder decoder(bytes_of("0;1"), {.width = 640, .pixels = 1 << 20});
    pc::Picture picture;
    for (std::size_t at = 0; at < data.size(); at += piece) {
      decoder.feed(bytes_of(data.substr(at, piece)), picture);
    }
    decoder.finish(picture);
    return picture;
  };
  const pc::Picture whole = decode(data.size());
  EXPECT_EQ(whole.width, 19 * 7 + 1);
  EXPECT_EQ(whole.height, 20 * 6);
  for (const std::size_t piece : {1u, 2u, 7u, 64u}) {
    const pc::Picture p = decode(piece);
    EXPECT_EQ(p.width, whole.width) << piece;
    EXPECT_EQ(p.height, whole.height) << piece;
    EXPECT_EQ(p.pixels, whole.pixels) << piece;
  }
}

// ---- the console's art-file mode: where the pictures go and where the text cursor goes after them ----

const std::string red_register = "#1;2;100;0;0";

// A picture of `bands` bands of `width` columns, all red, ending in "-" or not.
std::string bands_of(int bands, int width, bool last_new_line) {
  std::string data = red_register;
  for (int b = 0; b < bands; ++b) {
    data += "!" + std::to_string(width) + "~";
    if (b + 1 < bands || last_new_line) data += "-";
  }
  return data;
}

std::string picture(const std::string& parameters, const std::string& data) {
  return "\x1bP" + parameters + "q" + data + "\x1b\\";
}

struct CursorCase {
  const char* name;
  std::string text;  // "X" is drawn where the cursor is after it
  int cell_height;
  int row;  // of the X
  int column;
};

// The VT340's rule: the picture's first column, the row holding the top of the band the data ended in.
TEST(Sixel, TextCursorAfterAPicture) {
  const CursorCase cases[] = {
      {"6 bands of 16-pixel rows, no final -: the top of band 6 (30) is in row 1",
       picture("9;1", bands_of(6, 8, false)), 16, 1, 0},
      {"with a final -: band 7's top (36) is in row 2", picture("9;1", bands_of(6, 8, true)), 16, 2, 0},
      {"7 bands ended by - (two rows and 10 pixels): just below the two rows",
       picture("9;1", bands_of(7, 8, true)), 16, 2, 0},
      {"at the cursor's column, and back to it", "abc" + picture("9;1", bands_of(3, 40, true)), 16, 1, 3},
      {"2:1 pixels: the bands twice as tall", picture("0;1", bands_of(2, 8, true)), 16, 1, 0},
      {"8-row cells", picture("9;1", bands_of(2, 8, true)), 8, 1, 0},
      {"at the screen's bottom in a scrolling region, the line feeds scroll it",
       "\x1b[1;25r\x1b[25;1H" + picture("9;1", bands_of(3, 8, true)), 16, 25, 0},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    pc::AnsiArtReader reader(80);
    reader.set_cell_height(c.cell_height);
    reader.write(bytes_of(c.text + "X"));
    const pc::AnsiArt art = reader.finish();
    ASSERT_GT(art.height, c.row);
    EXPECT_EQ(art.glyph(c.row, c.column), 'X');
  }
}

TEST(Sixel, PicturesOnTheCanvas) {
  {
    SCOPED_TRACE("placed at the cursor's cell; the piece reaches down to its last row");
    const pc::AnsiArt art =
        pc::read_ansi_art(bytes_of("\r\n  " + picture("9;1", "\"1;1;20;40" + red_register + "~")), 80);
    ASSERT_EQ(art.terminal.pictures.size(), 1u);
    const pc::Picture& p = art.terminal.pictures[0];
    EXPECT_EQ(p.row, 1);
    EXPECT_EQ(p.column, 2);
    EXPECT_EQ(p.width, 20);
    EXPECT_EQ(p.height, 40);
    EXPECT_EQ(art.height, 1 + 3);  // 40 pixels in 16-pixel rows
    EXPECT_TRUE(art.notes.empty());
  }
  {
    SCOPED_TRACE("text drawn over it later clears its pixels in those cells, and only there");
    const std::string text = picture("9;1", bands_of(6, 24, false)) + "\x1b[1;2HZ\x1b[2;1H\x1b[K";
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of(text), 80);
    const pc::Picture& p = art.terminal.pictures.at(0);
    EXPECT_EQ(pixel(p, 7, 15), red);     // cell 0, row 0
    EXPECT_EQ(pixel(p, 8, 0), clear);    // cell 1, row 0: the Z
    EXPECT_EQ(pixel(p, 15, 15), clear);  // its last pixel
    EXPECT_EQ(pixel(p, 16, 0), red);     // cell 2
    EXPECT_EQ(pixel(p, 0, 16), clear);   // row 1, erased
    EXPECT_EQ(pixel(p, 23, 31), clear);
    EXPECT_EQ(pixel(p, 23, 32), red);  // row 2, left as it was
  }
  {
    SCOPED_TRACE("more than a string's cap of data, none of it cut");
    std::string data = red_register;
    for (int band = 0; band < 400; ++band) data += std::string(600, '~') + "-";
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of(picture("9;1", data) + "X"), 80);
    ASSERT_EQ(art.terminal.pictures.size(), 1u);
    EXPECT_EQ(art.terminal.pictures[0].width, 600);
    EXPECT_EQ(art.terminal.pictures[0].height, 2400);
    EXPECT_TRUE(art.notes.empty()) << art.notes.front();
    EXPECT_EQ(art.glyph(150, 0), 'X');
  }
  {
    SCOPED_TRACE("ended by another sequence: kept as far as it came, the sequence acted on, a note");
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of("\x1bP9;1q" + red_register + "~~\x1b[31mX"), 80);
    ASSERT_EQ(art.terminal.pictures.size(), 1u);
    EXPECT_EQ(art.terminal.pictures[0].width, 2);
    EXPECT_EQ(art.glyph(0, 0), 'X');
    EXPECT_EQ(art.attribute(0, 0), 0x04);
    EXPECT_EQ(art.notes.size(), 1u);
  }
  {
    SCOPED_TRACE("ended by the next picture's DCS: both kept (the first was once left open)");
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of("\x1bP9;1q~~" + picture("9;1", "~~~")), 80);
    ASSERT_EQ(art.terminal.pictures.size(), 2u);
    EXPECT_EQ(art.terminal.pictures[0].width, 2);
    EXPECT_EQ(art.terminal.pictures[1].width, 3);
    EXPECT_EQ(art.notes.size(), 1u);
  }
  {
    SCOPED_TRACE("ended by the text's end: kept as far as it came, a note");
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of("\x1bP9;1q" + red_register + "~~~"), 80);
    ASSERT_EQ(art.terminal.pictures.size(), 1u);
    EXPECT_EQ(art.terminal.pictures[0].width, 3);
    EXPECT_EQ(art.notes.size(), 1u);
  }
  {
    SCOPED_TRACE("a picture past the right edge is cut there, with a note");
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of("\x1b[1;79H" + picture("9;1", "!100~")), 80);
    EXPECT_EQ(art.terminal.pictures.at(0).width, 16);
    EXPECT_EQ(art.notes.size(), 1u);
  }
  {
    SCOPED_TRACE("a DCS that is not a picture's is as before");
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of("\x1bP1;2|q\x1b\\\x1bP1$q\x1b\\x"), 80);
    EXPECT_TRUE(art.terminal.pictures.empty());
    EXPECT_EQ(art.glyph(0, 0), 'x');
  }
}

// Each write that drew in a picture is one change, so that a viewer showing the text as it arrives sees
// the picture grow.
TEST(Sixel, PictureChangesAsTheDataArrives) {
  pc::AnsiArtReader reader(80);
  const auto write = [&](const std::string& s) {
    reader.write(bytes_of(s));
    return reader.terminal().picture_changes;
  };
  EXPECT_EQ(write("text"), 0u);
  EXPECT_EQ(write("\x1bP9;1q" + red_register), 1u);
  EXPECT_EQ(write("!8~-"), 2u);
  EXPECT_EQ(reader.terminal().pictures.back().height, 6);
  EXPECT_EQ(write("!8~"), 3u);
  EXPECT_EQ(write("\x1b\\"), 4u);
  EXPECT_EQ(write("\r\nmore text"), 4u);  // below the picture's cells
  EXPECT_EQ(write("\x1b[1;5Hover"), 5u);  // over them, which clears the picture there
  EXPECT_EQ(reader.terminal().pictures.back().height, 12);
}

TEST(Sixel, ThePiecesPicturesAreCapped) {
  {
    SCOPED_TRACE("at most max_pictures pictures; the rest left out with a note each");
    std::string text;
    for (std::size_t i = 0; i < pc::max_pictures + 2; ++i) text += picture("9;1", "@");
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of(text), 80);
    EXPECT_EQ(art.terminal.pictures.size(), pc::max_pictures);
    EXPECT_EQ(art.notes.size(), 2u);
  }
  {
    SCOPED_TRACE("at most max_picture_pixels pixels: the picture that passes it cut, those after it empty");
    std::string data = "!30000~";
    for (int band = 0; band < 60; ++band) data += "-!30000~";
    const std::string one = picture("9;1", data);
    const pc::AnsiArt art = pc::read_ansi_art(bytes_of(one + one + one + one + one + one), 4096);
    std::size_t pixels = 0;
    for (const pc::Picture& p : art.terminal.pictures) pixels += p.pixels.size();
    EXPECT_LE(pixels, pc::max_picture_pixels);
    EXPECT_GT(pixels, pc::max_picture_pixels - 30000 * 6);
    EXPECT_EQ(art.terminal.pictures.size(), 1u);  // an empty picture is none
    EXPECT_EQ(art.notes.size(), 6u);
  }
}

}  // namespace
