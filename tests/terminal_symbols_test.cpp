// Mode 0x13's block symbols kept from frame to frame: after a wipe step the cells equal those of a
// conversion of the whole picture. After a palette change a cell with the symbol a whole conversion
// gives has its colours too; the others (libchafa choosing among symbols that fit about as well) leave
// the picture's error as a whole conversion's, within 1%; and a change that few symbols survive is
// converted again. The pictures are the intro's own.
#include <gtest/gtest.h>

#include "common/palette_fade.h"
#include "hosts/terminal/symbols.h"
#include "intro/intro.h"

namespace {

using hosts::terminal::ColourForm;
using hosts::terminal::FramePixels;
using hosts::terminal::PictureArea;
using hosts::terminal::PictureSymbols;
using hosts::terminal::ShownCell;

struct Picture {
  FramePixels pixels{};
  render::DacColours colours{};
};

// A palette as the DAC shows it once the BIOS has loaded it.
render::DacColours colours_of(const common::Palette& palette) {
  pc::Dac dac;
  dac.load_block(0, palette);
  return render::dac_colours(dac);
}

// Picture A whole, in its own palette.
Picture title() {
  return {intro::picture_a.pixels, colours_of(intro::picture_a.palette)};
}

// One step of the rows wipe (rows 2i and 199 - 2i) or of the columns wipe (columns 2j and 319 - 2j).
void rows_step(Picture& p, const intro::Picture& from, int i) {
  for (const int y : {2 * i, pc::graphics_height - 1 - 2 * i}) {
    std::copy_n(from.pixels.begin() + y * pc::graphics_width, pc::graphics_width,
                p.pixels.begin() + y * pc::graphics_width);
  }
}
void columns_step(Picture& p, const intro::Picture& from, int j) {
  for (int y = 0; y < pc::graphics_height; ++y) {
    for (const int x : {2 * j, pc::graphics_width - 1 - 2 * j}) {
      const auto at = static_cast<std::size_t>(y * pc::graphics_width + x);
      p.pixels[at] = from.pixels[at];
    }
  }
}

std::vector<ShownCell> fresh(const Picture& p, PictureArea area, ColourForm form) {
  PictureSymbols s;
  s.update(p.pixels, p.colours, area, form);
  return s.cells();
}

// A cell's error against the picture: its symbol's two sides in their mean colours.
std::int64_t cell_error(PictureSymbols& s, PictureArea area, char32_t glyph, int row, int column) {
  constexpr int cell = PictureSymbols::cell_pixels;
  const auto cover = hosts::terminal::symbol_cover(glyph);
  if (!cover) {
    ADD_FAILURE() << "libchafa chose U+" << std::hex << static_cast<int>(glyph)
                  << ", whose cover is not known";
    return 0;
  }
  const int stride = area.columns * cell * 4;
  const std::uint8_t* first = &s.scaled()[static_cast<std::size_t>(row * cell * stride + column * cell * 4)];
  std::array<std::array<std::int64_t, 4>, 2> sums{};  // r, g, b, count on either side
  for (int y = 0; y < cell; ++y) {
    for (int x = 0; x < cell; ++x) {
      const std::uint8_t* p = first + y * stride + x * 4;
      auto& side = sums[((*cover >> (y * cell + x)) & 1) != 0 ? 1 : 0];
      for (int k = 0; k < 3; ++k) side[static_cast<std::size_t>(k)] += p[k];
      ++side[3];
    }
  }
  std::int64_t error = 0;
  for (int y = 0; y < cell; ++y) {
    for (int x = 0; x < cell; ++x) {
      const std::uint8_t* p = first + y * stride + x * 4;
      const auto& side = sums[((*cover >> (y * cell + x)) & 1) != 0 ? 1 : 0];
      for (int k = 0; k < 3; ++k) {
        const std::int64_t d = p[k] - (side[static_cast<std::size_t>(k)] + side[3] / 2) / side[3];
        error += d * d;
      }
    }
  }
  return error;
}

const std::array forms = {ColourForm::direct, ColourForm::indexed, ColourForm::ansi16};
// The 80x25 terminal's picture, and a taller one whose cell rows do not divide the VGA's 200.
const std::array areas = {PictureArea{67, 25}, PictureArea{111, 42}};

TEST(TerminalSymbols, AfterAWipeStepTheCellsAreAWholeConversions) {
  for (const PictureArea area : areas) {
    for (const ColourForm form : forms) {
      SCOPED_TRACE(std::to_string(area.columns) + "x" + std::to_string(area.rows) + " form " +
                   std::to_string(static_cast<int>(form)));
      // Picture B's columns wiped over A, its palette already loaded (as the intro does).
      Picture p = title();
      p.colours = colours_of(intro::picture_b.palette);
      for (int j = 0; j < 40; ++j) columns_step(p, intro::picture_b, j);
      PictureSymbols kept;
      kept.update(p.pixels, p.colours, area, form);
      columns_step(p, intro::picture_b, 40);
      kept.update(p.pixels, p.colours, area, form);
      EXPECT_LE(kept.cells_converted(), 2 * area.rows * 2) << "two columns of pixels, two of cells at most";
      EXPECT_EQ(kept.cells(), fresh(p, area, form));
      {
        auto f = fresh(p, area, form);
        for (std::size_t i = 0; i < f.size(); ++i)
          if (!(f[i] == kept.cells()[i]))
            printf("cell %zu,%zu: %x %x %x vs %x %x %x\n", i / area.columns, i % area.columns,
                   (unsigned)kept.cells()[i].glyph, kept.cells()[i].foreground.value,
                   kept.cells()[i].background.value, (unsigned)f[i].glyph, f[i].foreground.value,
                   f[i].background.value);
      }

      // A rows step of A over B.
      rows_step(p, intro::picture_a, 57);
      kept.update(p.pixels, p.colours, area, form);
      EXPECT_LE(kept.cells_converted(), 2 * 2 * area.columns) << "two rows of pixels, two of cells at most";
      EXPECT_EQ(kept.cells(), fresh(p, area, form));
    }
  }
}

TEST(TerminalSymbols, APaletteChangeRecoloursAndConvertsWhereTheSymbolNoLongerFits) {
  struct Change {
    const char* name;
    bool converts;  // whether some cells must be converted again
  };
  for (const PictureArea area : areas) {
    for (const ColourForm form : forms) {
      for (const Change change : {Change{"a fade step", false}, Change{"another picture's palette", true}}) {
        SCOPED_TRACE(std::string(change.name) + " form " + std::to_string(static_cast<int>(form)));
        Picture p = title();
        PictureSymbols kept;
        kept.update(p.pixels, p.colours, area, form);
        if (change.converts) {
          p.colours = colours_of(intro::picture_b.palette);
        } else {
          for (render::Rgb8& c : p.colours) {
            const auto down = [](std::uint8_t v) { return render::widen(common::fade_down(v >> 2)); };
            c = {down(c.r), down(c.g), down(c.b)};
          }
        }
        kept.update(p.pixels, p.colours, area, form);
        const int cells = area.columns * area.rows;
        if (change.converts) {
          EXPECT_GT(kept.cells_converted(), cells / 2)
              << "most symbols are chosen again for another picture's colours";
        } else {
          EXPECT_LT(kept.cells_converted(), cells / 4) << "a fade step keeps most symbols";
        }

        const auto whole = fresh(p, area, form);
        int differ = 0;
        std::int64_t kept_error = 0, whole_error = 0;
        for (int r = 0; r < area.rows; ++r) {
          for (int c = 0; c < area.columns; ++c) {
            const auto i = static_cast<std::size_t>(r * area.columns + c);
            const ShownCell& got = kept.cells()[i];
            kept_error += cell_error(kept, area, got.glyph, r, c);
            whole_error += cell_error(kept, area, whole[i].glyph, r, c);
            if (got.glyph == whole[i].glyph) {
              EXPECT_EQ(got, whole[i]) << r << "," << c << ": the same symbol in the same colours";
              continue;
            }
            ++differ;
          }
        }
        EXPECT_LT(differ, cells / 5) << "most cells have the symbol a conversion gives";
        EXPECT_LE(static_cast<double>(kept_error), 1.01 * static_cast<double>(whole_error))
            << "the cells fit the picture as a whole conversion does";
      }
    }
  }
}

}  // namespace
