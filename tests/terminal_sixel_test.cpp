// Mode 0x13 as sixels, read back by a decoder of the format: every pixel of an image of a box of cells
// is the DAC colour of the VGA pixel under its centre, and one whose height is no multiple of six sets
// no pixel below itself.
#include <gtest/gtest.h>

#include <map>

#include "hosts/terminal/sixel.h"
#include "intro/intro.h"

namespace {

// Rows and columns of `set` grow only as far as a pixel is set, so its size is one past the lowest
// set row and a row may be shorter than the image is wide.
struct Decoded {
  int width = 0;
  int height = 0;                               // as the raster attributes declare it
  bool keeps_unset = false;                     // P2 = 1: unset pixels left as they are
  std::map<int, std::array<int, 3>> registers;  // percent
  std::vector<std::vector<int>> set;            // each pixel's register, -1 where none was set
};

// Walks the string once with the index `i`, which the lambdas share. The EXPECTs record a failure
// and go on, so the parsing assumes a well-formed string.
Decoded decode(const std::string& s) {
  Decoded d;
  EXPECT_TRUE(s.starts_with("\x1bP")) << "a device control string";
  EXPECT_TRUE(s.ends_with("\x1b\\"));
  std::size_t i = 2;
  // Leaves `i` on the first character that is no digit; an omitted number reads as 0.
  const auto number = [&] {
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
    return n;
  };
  std::vector<int> params;
  while (s[i] != 'q') {
    params.push_back(number());
    if (s[i] == ';') ++i;
  }
  d.keeps_unset = params.size() > 1 && params[1] == 1;
  ++i;
  int x = 0, band = 0, colour = 0;
  // A data character less '?' is six bits, the lowest being the top pixel: '@' sets only the
  // band's first row, '~' all six. Bit 3 in band 2 is row 15. `x` moves on even where no bit is
  // set.
  const auto put = [&](char c, int n) {
    for (int k = 0; k < n; ++k, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        if (((c - '?') >> bit & 1) == 0) continue;
        const auto y = static_cast<std::size_t>(band * 6 + bit);
        // Only a set bit gets here, so blank rows at the end of a band add nothing to the height
        // the test measures.
        if (d.set.size() <= y) d.set.resize(y + 1);
        if (d.set[y].size() <= static_cast<std::size_t>(x))
          d.set[y].resize(static_cast<std::size_t>(x) + 1, -1);
        d.set[y][static_cast<std::size_t>(x)] = colour;
      }
    }
  };
  while (i + 2 <= s.size() && s.compare(i, 2, "\x1b\\") != 0) {
    const char c = s[i++];
    if (c == '"') {
      // The first two numbers, the pixel aspect ratio, are read only to get past them; each `++i`
      // steps over a semicolon.
      number(), ++i, number(), ++i;
      d.width = number();
      ++i;
      d.height = number();
    } else if (c == '#') {
      colour = number();
      // A bare "#5" only selects register 5; with more numbers it defines the register as well.
      // The colour space number is skipped and the three values are taken as percent.
      if (s[i] == ';') {
        ++i;
        number(), ++i;
        std::array<int, 3> rgb{};
        for (int& v : rgb) {
          v = number();
          if (s[i] == ';') ++i;
        }
        d.registers[colour] = rgb;
      }
    } else if (c == '!') {
      const int n = number();
      put(s[i++], n);
    } else if (c == '$') {
      // Back to the left edge of the same band, so that another colour can be laid over it.
      x = 0;
    } else if (c == '-') {
      x = 0;
      ++band;
    } else {
      put(c, 1);
    }
  }
  return d;
}

TEST(TerminalSixel, ABoxOfCellsIsThePicturesPixelsInTheDacsColoursAndNothingBelow) {
  const hosts::terminal::FramePixels& pixels = intro::picture_b.pixels;
  pc::Dac dac;
  dac.load_block(0, intro::picture_b.palette);
  const render::DacColours colours = render::dac_colours(dac);
  const hosts::terminal::PictureArea area{67, 24};
  struct Case {
    int cell_width, cell_height;
    hosts::terminal::CellBox box;
  };
  // The whole picture at 20 pixels a cell is 480 rows, exactly 80 bands. Two rows of 17 make 34,
  // so the sixth band has two rows to spare, and a single cell's 17 leave one.
  for (const Case c : {Case{10, 20, {0, 24, 0, 67}}, Case{9, 17, {5, 7, 0, 67}},
                       Case{9, 17, {23, 24, 40, 41}}, Case{9, 17, {0, 24, 66, 67}}}) {
    SCOPED_TRACE(std::to_string(c.cell_height) + " rows " + std::to_string(c.box.first_row) + "-" +
                 std::to_string(c.box.end_row) + " columns " + std::to_string(c.box.first_column));
    const Decoded d =
        decode(hosts::terminal::sixel_image(pixels, colours, area, c.cell_width, c.cell_height, c.box));
    const int width = (c.box.end_column - c.box.first_column) * c.cell_width;
    const int height = (c.box.end_row - c.box.first_row) * c.cell_height;
    EXPECT_TRUE(d.keeps_unset);
    EXPECT_EQ(d.width, width);
    EXPECT_EQ(d.height, height);
    ASSERT_EQ(static_cast<int>(d.set.size()), height) << "no pixel set below the band";
    int faults = 0;
    for (int y = 0; y < height && faults < 5; ++y) {
      // Doubling keeps the half pixel of the centre in whole numbers: with 20-pixel cells, y = 2
      // gives 5 * 200 / 960 = 1, the second VGA row.
      const int vga_y =
          (2 * (c.box.first_row * c.cell_height + y) + 1) * 200 / (2 * area.rows * c.cell_height);
      for (int x = 0; x < width && faults < 5; ++x) {
        const int vga_x =
            (2 * (c.box.first_column * c.cell_width + x) + 1) * 320 / (2 * area.columns * c.cell_width);
        const render::Rgb8 want = colours[pixels[static_cast<std::size_t>(vga_y * 320 + vga_x)]];
        const int reg = static_cast<std::size_t>(x) < d.set[static_cast<std::size_t>(y)].size()
                            ? d.set[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]
                            : -1;
        // Rounds to the nearest percent: 170 gives 17127 / 255 = 67.
        const auto percent = [](std::uint8_t v) { return (v * 100 + 127) / 255; };
        const std::array<int, 3> want_rgb{percent(want.r), percent(want.g), percent(want.b)};
        // The test for -1 comes first because `at` throws for a register that was never defined.
        if (reg < 0 || d.registers.at(reg) != want_rgb) {
          ADD_FAILURE() << "pixel " << x << "," << y << " register " << reg;
          ++faults;
        }
      }
    }
  }
}

}  // namespace
