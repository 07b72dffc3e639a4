#include "hosts/terminal/symbols.h"

#include <chafa.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "hosts/owned.h"
#include "hosts/terminal/colours.h"

namespace hosts::terminal {

namespace {

using SymbolMap = Owned<ChafaSymbolMap, chafa_symbol_map_unref>;
using CanvasConfig = Owned<ChafaCanvasConfig, chafa_canvas_config_unref>;
using Canvas = Owned<ChafaCanvas, chafa_canvas_unref>;

constexpr int cell = PictureSymbols::cell_pixels;

ChafaCanvasMode canvas_mode(ColourForm form) {
  switch (form) {
    case ColourForm::direct:
      return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourForm::indexed:
      return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourForm::ansi16:
      return CHAFA_CANVAS_MODE_INDEXED_16;  // raw colours 0-15 in ANSI order
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

// Covers of the block elements by rows and columns of the 8x8 cell.
constexpr std::uint64_t rows_cover(int first, int end) {
  std::uint64_t m = 0;
  for (int y = first; y < end; ++y) m |= std::uint64_t{0xFF} << (y * 8);
  return m;
}
constexpr std::uint64_t columns_cover(int first, int end) {
  std::uint64_t row = 0;
  for (int x = first; x < end; ++x) row |= std::uint64_t{1} << x;
  return row * 0x0101010101010101u;
}
constexpr std::uint64_t upper_left = rows_cover(0, 4) & columns_cover(0, 4);
constexpr std::uint64_t upper_right = rows_cover(0, 4) & columns_cover(4, 8);
constexpr std::uint64_t lower_left = rows_cover(4, 8) & columns_cover(0, 4);
constexpr std::uint64_t lower_right = rows_cover(4, 8) & columns_cover(4, 8);

// The colours libchafa chose, for a symbol whose cover is not known.
void take_chafa_colours(ShownCell& shown, ChafaCanvas* canvas, int column, int row, ColourForm form) {
  int fg = 0;
  int bg = 0;
  if (form == ColourForm::direct) {
    chafa_canvas_get_colors_at(canvas, column, row, &fg, &bg);
    shown.foreground.value = static_cast<std::uint32_t>(fg) & 0xFFFFFF;
    shown.background.value = static_cast<std::uint32_t>(bg) & 0xFFFFFF;
  } else {
    chafa_canvas_get_raw_colors_at(canvas, column, row, &fg, &bg);
    const auto as_sent = form == ColourForm::ansi16 ? TermColour::ansi : TermColour::index;
    shown.foreground = as_sent(static_cast<std::uint8_t>(fg));
    shown.background = as_sent(static_cast<std::uint8_t>(bg));
  }
}

// A cell's mean colours on either side of its symbol, in the terminal's form.
void set_colours(ShownCell& shown, std::pair<render::Rgb8, render::Rgb8> means, ColourForm form) {
  shown.foreground = term_colour(means.first, form);
  shown.background = term_colour(means.second, form);
}

}  // namespace

std::optional<std::uint64_t> symbol_cover(char32_t glyph) {
  if (glyph == U' ') return 0;
  if (glyph == U'\u2580') return rows_cover(0, 4);  // upper half
  if (glyph >= U'\u2581' && glyph <= U'\u2588')
    return rows_cover(8 - static_cast<int>(glyph - 0x2580), 8);  // lower eighths
  if (glyph >= U'\u2589' && glyph <= U'\u258F')
    return columns_cover(0, 8 - static_cast<int>(glyph - 0x2588));  // left eighths
  switch (glyph) {
    case U'\u2590':
      return columns_cover(4, 8);  // right half
    case U'\u2594':
      return rows_cover(0, 1);  // upper eighth
    case U'\u2595':
      return columns_cover(7, 8);  // right eighth
    case U'\u2596':
      return lower_left;
    case U'\u2597':
      return lower_right;
    case U'\u2598':
      return upper_left;
    case U'\u2599':
      return upper_left | lower_left | lower_right;
    case U'\u259A':
      return upper_left | lower_right;
    case U'\u259B':
      return upper_left | upper_right | lower_left;
    case U'\u259C':
      return upper_left | upper_right | lower_right;
    case U'\u259D':
      return upper_right;
    case U'\u259E':
      return upper_right | lower_left;
    case U'\u259F':
      return upper_right | lower_left | lower_right;
    default:
      return std::nullopt;
  }
}

struct PictureSymbols::Chafa {
  SymbolMap symbols{chafa_symbol_map_new()};
  std::map<std::pair<int, int>, Canvas> canvases;  // by size in cells, made as needed
  ColourForm form = ColourForm::direct;

  Chafa() {
    // A frame converts a few cells at a time: starting libchafa's threads for them would cost more
    // processor time than the conversion itself.
    chafa_set_n_threads(1);
    // Block elements, quadrants and the space: glyphs every terminal font has.
    chafa_symbol_map_add_by_tags(symbols.get(),
                                 static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_QUAD |
                                                              CHAFA_SYMBOL_TAG_SPACE));
  }

  ChafaCanvas* canvas(int columns, int rows) {
    Canvas& c = canvases[{columns, rows}];
    if (!c) {
      const CanvasConfig config{chafa_canvas_config_new()};
      chafa_canvas_config_set_geometry(config.get(), columns, rows);
      chafa_canvas_config_set_cell_geometry(config.get(), cell, cell);
      chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
      chafa_canvas_config_set_canvas_mode(config.get(), canvas_mode(form));
      // Each cell from its own pixels only, so that converting some cells gives what converting all
      // would.
      chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
      // No dithering either: measured against the picture (bench/terminal_symbols_bench.cpp), libchafa's
      // dithering lowers the colour error of neither the 256 nor the 16 colours overall.
      chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
      c.reset(chafa_canvas_new(config.get()));
    }
    return c.get();
  }
};

PictureSymbols::PictureSymbols() : chafa_(std::make_unique<Chafa>()) {}
PictureSymbols::~PictureSymbols() = default;

void PictureSymbols::resize(PictureArea area, ColourForm form) {
  area_ = area;
  form_ = form;
  chafa_->canvases.clear();
  chafa_->form = form;
  const int width = area.columns * cell;
  const int height = area.rows * cell;
  for (int x = 0; x < pc::graphics_width; ++x) {
    cell_columns_of_[static_cast<std::size_t>(x)] = {x * width / pc::graphics_width / cell,
                                                     ((x + 1) * width - 1) / pc::graphics_width / cell};
  }
  for (int y = 0; y < pc::graphics_height; ++y) {
    cell_rows_of_[static_cast<std::size_t>(y)] = {y * height / pc::graphics_height / cell,
                                                  ((y + 1) * height - 1) / pc::graphics_height / cell};
  }
  const auto cells = static_cast<std::size_t>(area.columns * area.rows);
  scaled_.assign(static_cast<std::size_t>(width * height * 4), 0);
  cells_.assign(cells, ShownCell{});
  footprints_.resize(area);
  marked_.assign(cells, true);
}

void PictureSymbols::scale_cells(CellBox box) {
  scale_picture(pixels_, colours_, footprints_.across(), footprints_.down(),
                {box.first_column * cell, box.first_row * cell, (box.end_column - box.first_column) * cell,
                 (box.end_row - box.first_row) * cell},
                scaled_.data());
}

std::span<const std::uint8_t> PictureSymbols::scaled() {
  if (scaled_stale_) scale_cells({0, area_.rows, 0, area_.columns});
  scaled_stale_ = false;
  return scaled_;
}

void PictureSymbols::mark_changed_pixels(const FramePixels& pixels) {
  for (int y = 0; y < pc::graphics_height; ++y) {
    const auto at = static_cast<std::size_t>(y * pc::graphics_width);
    if (std::memcmp(&pixels[at], &pixels_[at], pc::graphics_width) == 0) continue;
    const auto [row_first, row_last] = cell_rows_of_[static_cast<std::size_t>(y)];
    for (int x = 0; x < pc::graphics_width; ++x) {
      if (pixels[at + static_cast<std::size_t>(x)] == pixels_[at + static_cast<std::size_t>(x)]) continue;
      const auto [column_first, column_last] = cell_columns_of_[static_cast<std::size_t>(x)];
      for (int r = row_first; r <= row_last; ++r) {
        std::fill_n(marked_.begin() + r * area_.columns + column_first, column_last - column_first + 1, true);
      }
    }
    std::memcpy(&pixels_[at], &pixels[at], pc::graphics_width);
  }
}

void PictureSymbols::recolour() {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (marked_[i]) continue;
    if (!symbol_cover(cells_[i].glyph) || footprints_.drift(i, pixels_, colours_) > refit_drift) {
      marked_[i] = true;
      continue;
    }
    set_colours(cells_[i], footprints_.means(i, pixels_, colours_), form_);
  }
}

void PictureSymbols::convert_marked(const std::vector<CellBox>& boxes) {
  const int stride = area_.columns * cell * 4;
  for (const CellBox& box : boxes) {
    const int columns = box.end_column - box.first_column;
    const int rows = box.end_row - box.first_row;
    ChafaCanvas* canvas = chafa_->canvas(columns, rows);
    const auto first_pixel =
        static_cast<std::size_t>(box.first_row * cell * stride + box.first_column * cell * 4);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, &scaled_[first_pixel],
                                 columns * cell, rows * cell, stride);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        const int r = box.first_row + y;
        const int c = box.first_column + x;
        const auto i = static_cast<std::size_t>(r * area_.columns + c);
        ShownCell& shown = cells_[i];
        shown.glyph = chafa_canvas_get_char_at(canvas, x, y);
        if (const auto cover = symbol_cover(shown.glyph)) {
          // The colours a recolouring gives the symbol, so that a palette change that leaves the
          // picture as it was leaves the cells as they were.
          footprints_.choose(i, *cover, pixels_, colours_);
          set_colours(shown, footprints_.means(i, pixels_, colours_), form_);
        } else {
          take_chafa_colours(shown, canvas, x, y, form_);
        }
        marked_[i] = false;
      }
    }
    converted_ += columns * rows;
  }
}

void PictureSymbols::update(const FramePixels& pixels, const render::DacColours& colours, PictureArea area,
                            ColourForm form) {
  converted_ = 0;
  if (!known_ || area.columns != area_.columns || area.rows != area_.rows || form != form_) {
    resize(area, form);
    pixels_ = pixels;
    colours_ = colours;
    scale_cells({0, area_.rows, 0, area_.columns});
    scaled_stale_ = false;
    convert_marked(marked_boxes(marked_, area_.columns));
    known_ = true;
    return;
  }
  mark_changed_pixels(pixels);
  if (colours != colours_) {
    // The cells' colours come from the palette through their footprints; the scaled picture is
    // wanted only where libchafa converts again.
    colours_ = colours;
    scaled_stale_ = true;
    recolour();
    if (static_cast<std::size_t>(std::count(marked_.begin(), marked_.end(), true)) * 2 > marked_.size()) {
      // Most symbols go (another picture's palette): the whole picture at once, on libchafa's
      // threads, so that the frame is ready by the next retrace.
      std::fill(marked_.begin(), marked_.end(), true);
      scale_cells({0, area_.rows, 0, area_.columns});
      scaled_stale_ = false;
      chafa_set_n_threads(-1);
      convert_marked({{0, area_.rows, 0, area_.columns}});
      chafa_set_n_threads(1);
      return;
    }
  }
  const std::vector<CellBox> boxes = marked_boxes(marked_, area_.columns);
  for (const CellBox& box : boxes) scale_cells(box);
  convert_marked(boxes);
}

}  // namespace hosts::terminal
