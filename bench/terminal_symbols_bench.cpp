// The intro's pictures as block symbols, against the pictures: the mean colour difference (CIELAB
// ΔE 1976, each pixel of the symbols' 8x8 cells against the picture's area average under it) beside
// the processor time of converting the whole picture, in each colour form, for the ways of choosing
// the symbols:
//   0  the whole picture by libchafa at once, from its own scaling, no dithering (the display's way
//      before it kept its symbols);
//   1  the display's kept symbols: libchafa's choice from the picture scaled to the cells' pixels,
//      the colours the nearest of the form's to the means on either side of the symbol;
//   2  as 0, with libchafa's ordered dithering, its pattern one cell across (as a cell by cell
//      update could have it);
//   3  as 0, with libchafa's diffusion dithering (which no cell by cell update can give).
// The 16 ANSI colours are measured as the VGA's, which the display takes them for.
#include <benchmark/benchmark.h>
#include <chafa.h>

#include <cmath>

#include "hosts/terminal/colours.h"
#include "hosts/terminal/symbols.h"
#include "intro/intro.h"

namespace {

using hosts::terminal::ColourForm;
using hosts::terminal::PictureArea;
using hosts::terminal::PictureSymbols;
using hosts::terminal::ShownCell;
using hosts::terminal::TermColour;

constexpr PictureArea area{67, 25};  // an 80x25 terminal's
constexpr int cell = PictureSymbols::cell_pixels;

// A palette as the DAC shows it once the BIOS has loaded it.
render::DacColours colours_of(const common::Palette& palette) {
  pc::Dac dac;
  dac.load_block(0, palette);
  return render::dac_colours(dac);
}

std::array<double, 3> lab(render::Rgb8 c) {
  const auto linear = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

render::Rgb8 shown_rgb(TermColour c) {
  if (c.is_ansi()) {
    return render::standard_text_colours()[hosts::terminal::ansi_of_text_colour(c.value & 0x0F)];
  }
  if (c.is_indexed()) return hosts::terminal::palette_colour(static_cast<std::uint8_t>(c.value & 0xFF));
  return {static_cast<std::uint8_t>(c.value >> 16), static_cast<std::uint8_t>(c.value >> 8),
          static_cast<std::uint8_t>(c.value)};
}

// Per pixel, or (`per_cell`) each cell's mean colour against the picture's mean under it: the error
// seen from a distance, which dithering is for.
double mean_delta_e(const std::vector<ShownCell>& cells, std::span<const std::uint8_t> picture,
                    bool per_cell) {
  const int stride = area.columns * cell * 4;
  double sum = 0;
  for (int r = 0; r < area.rows; ++r) {
    for (int c = 0; c < area.columns; ++c) {
      const ShownCell& shown = cells[static_cast<std::size_t>(r * area.columns + c)];
      const std::uint64_t cover = hosts::terminal::symbol_cover(shown.glyph).value_or(0);
      const render::Rgb8 fg_rgb = shown_rgb(shown.foreground), bg_rgb = shown_rgb(shown.background);
      const auto fg = lab(fg_rgb), bg = lab(bg_rgb);
      std::array<int, 6> sums{};  // the picture's r, g, b and the symbols' under the cell
      for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
          const std::uint8_t* p =
              &picture[static_cast<std::size_t>((r * cell + y) * stride + (c * cell + x) * 4)];
          const bool on = ((cover >> (y * cell + x)) & 1) != 0;
          const render::Rgb8 shown_here = on ? fg_rgb : bg_rgb;
          sums[0] += p[0], sums[1] += p[1], sums[2] += p[2];
          sums[3] += shown_here.r, sums[4] += shown_here.g, sums[5] += shown_here.b;
          if (per_cell) continue;
          const auto want = lab({p[0], p[1], p[2]});
          const auto& got = on ? fg : bg;
          sum += std::hypot(want[0] - got[0], want[1] - got[1], want[2] - got[2]);
        }
      }
      if (per_cell) {
        const auto mean = [&](int k) {
          return static_cast<std::uint8_t>(sums[static_cast<std::size_t>(k)] / (cell * cell));
        };
        const auto want = lab({mean(0), mean(1), mean(2)});
        const auto got = lab({mean(3), mean(4), mean(5)});
        sum += cell * cell * std::hypot(want[0] - got[0], want[1] - got[1], want[2] - got[2]);
      }
    }
  }
  return sum / (area.columns * area.rows * cell * cell);
}

// The whole picture by libchafa at once, as the display converted it before.
std::vector<ShownCell> whole_by_libchafa(const hosts::terminal::FramePixels& pixels,
                                         const render::DacColours& colours, ColourForm form,
                                         ChafaDitherMode dither) {
  std::vector<std::uint8_t> rgba;
  for (const std::uint8_t i : pixels)
    rgba.insert(rgba.end(), {colours[i].r, colours[i].g, colours[i].b, 0xFF});
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols,
      static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_SPACE));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, area.columns, area.rows);
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_dither_mode(config, dither);
  chafa_canvas_config_set_dither_grain_size(config, 1, 1);
  chafa_canvas_config_set_canvas_mode(config, form == ColourForm::direct    ? CHAFA_CANVAS_MODE_TRUECOLOR
                                              : form == ColourForm::indexed ? CHAFA_CANVAS_MODE_INDEXED_240
                                                                            : CHAFA_CANVAS_MODE_INDEXED_16);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), pc::graphics_width,
                               pc::graphics_height, pc::graphics_width * 4);
  std::vector<ShownCell> cells(static_cast<std::size_t>(area.columns * area.rows));
  for (int y = 0; y < area.rows; ++y) {
    for (int x = 0; x < area.columns; ++x) {
      ShownCell& c = cells[static_cast<std::size_t>(y * area.columns + x)];
      c.glyph = chafa_canvas_get_char_at(canvas, x, y);
      int fg = 0, bg = 0;
      if (form == ColourForm::direct) {
        chafa_canvas_get_colors_at(canvas, x, y, &fg, &bg);
        c.foreground.value = static_cast<std::uint32_t>(fg) & 0xFFFFFF;
        c.background.value = static_cast<std::uint32_t>(bg) & 0xFFFFFF;
      } else {
        chafa_canvas_get_raw_colors_at(canvas, x, y, &fg, &bg);
        const auto as = form == ColourForm::ansi16 ? TermColour::ansi : TermColour::index;
        c.foreground = as(static_cast<std::uint8_t>(fg));
        c.background = as(static_cast<std::uint8_t>(bg));
      }
    }
  }
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
  return cells;
}

// Arguments: the colour form (0 24-bit, 1 256, 2 16), the way (above), the picture (0 A, 1 B).
void BM_TerminalPictureSymbols(benchmark::State& state) {
  constexpr std::array forms = {ColourForm::direct, ColourForm::indexed, ColourForm::ansi16};
  const ColourForm form = forms.at(static_cast<std::size_t>(state.range(0)));
  const auto way = state.range(1);
  const intro::Picture& picture = state.range(2) == 0 ? intro::picture_a : intro::picture_b;
  const render::DacColours colours = colours_of(picture.palette);
  PictureSymbols reference;
  reference.update(picture.pixels, colours, area, form);
  std::vector<ShownCell> cells;
  for (auto _ : state) {
    if (way == 1) {
      PictureSymbols s;
      s.update(picture.pixels, colours, area, form);
      cells = s.cells();
    } else {
      constexpr std::array dithers = {CHAFA_DITHER_MODE_NONE, CHAFA_DITHER_MODE_NONE,
                                      CHAFA_DITHER_MODE_ORDERED, CHAFA_DITHER_MODE_DIFFUSION};
      cells = whole_by_libchafa(picture.pixels, colours, form, dithers.at(static_cast<std::size_t>(way)));
    }
    benchmark::DoNotOptimize(cells.data());
  }
  state.counters["delta_e"] = mean_delta_e(cells, reference.scaled(), false);
  state.counters["cell_delta_e"] = mean_delta_e(cells, reference.scaled(), true);
  constexpr std::array form_names = {"24-bit", "256", "16"};
  constexpr std::array ways = {"whole by libchafa", "kept", "whole, ordered dither",
                               "whole, diffusion dither"};
  state.SetLabel(std::string(form_names.at(static_cast<std::size_t>(state.range(0)))) + ", " +
                 ways.at(static_cast<std::size_t>(way)) + ", picture " + (state.range(2) == 0 ? "A" : "B"));
}
BENCHMARK(BM_TerminalPictureSymbols)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
