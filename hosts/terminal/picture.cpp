#include "hosts/terminal/picture.h"

#include <chafa.h>

#include "hosts/owned.h"
#include "hosts/terminal/sequences.h"

namespace hosts::terminal {

namespace {

using SymbolMap = Owned<ChafaSymbolMap, chafa_symbol_map_unref>;
using CanvasConfig = Owned<ChafaCanvasConfig, chafa_canvas_config_unref>;
using Canvas = Owned<ChafaCanvas, chafa_canvas_unref>;
using TermInfo = Owned<ChafaTermInfo, chafa_term_info_unref>;

void free_gstring(GString* s) {
  g_string_free(s, TRUE);
}
using Text = Owned<GString, free_gstring>;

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

constexpr int default_cell_width = 10;
constexpr int default_cell_height = 20;

}  // namespace

void picture_rgba(const pc::Video& video, const pc::Dac& dac, std::vector<std::uint8_t>& out) {
  const render::DacColours colours = render::dac_colours(dac);
  out.resize(pc::frame_buffer_bytes * 4);
  std::uint8_t* p = out.data();
  for (const std::uint8_t index : video.frame_buffer) {
    const render::Rgb8 c = colours[index];
    *p++ = c.r;
    *p++ = c.g;
    *p++ = c.b;
    *p++ = 0xFF;
  }
}

struct PictureRenderer::Chafa {
  SymbolMap symbols{chafa_symbol_map_new()};
  // The symbols canvas is kept while its size and colour form stay: libchafa's set-up is not free.
  Canvas canvas;
  PictureArea canvas_area;
  ColourForm canvas_form = ColourForm::direct;
  // Holds every sequence (sixels, kitty images) that libchafa may print.
  TermInfo term{chafa_term_db_get_fallback_info(chafa_term_db_get_default())};

  Chafa() {
    // Block elements, quadrants and the space: glyphs every terminal font has.
    chafa_symbol_map_add_by_tags(symbols.get(),
                                 static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_QUAD |
                                                              CHAFA_SYMBOL_TAG_SPACE));
  }

  CanvasConfig config(PictureArea area) const {
    CanvasConfig c{chafa_canvas_config_new()};
    chafa_canvas_config_set_geometry(c.get(), area.columns, area.rows);
    chafa_canvas_config_set_symbol_map(c.get(), symbols.get());
    // Each cell from its own pixels only, so that a wipe step changes only the cells it touches.
    chafa_canvas_config_set_preprocessing_enabled(c.get(), FALSE);
    chafa_canvas_config_set_dither_mode(c.get(), CHAFA_DITHER_MODE_NONE);
    return c;
  }
};

PictureRenderer::PictureRenderer() : chafa_(std::make_unique<Chafa>()) {}
PictureRenderer::~PictureRenderer() = default;

void PictureRenderer::symbols(std::span<const std::uint8_t> rgba, PictureArea area, ColourForm form,
                              std::vector<ShownCell>& out) {
  Chafa& c = *chafa_;
  if (!c.canvas || area.columns != c.canvas_area.columns || area.rows != c.canvas_area.rows ||
      form != c.canvas_form) {
    const CanvasConfig config = c.config(area);
    chafa_canvas_config_set_canvas_mode(config.get(), canvas_mode(form));
    c.canvas.reset(chafa_canvas_new(config.get()));
    c.canvas_area = area;
    c.canvas_form = form;
  }
  chafa_canvas_draw_all_pixels(c.canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                               pc::graphics_width, pc::graphics_height, pc::graphics_width * 4);
  out.resize(static_cast<std::size_t>(area.columns * area.rows));
  for (int y = 0; y < area.rows; ++y) {
    for (int x = 0; x < area.columns; ++x) {
      ShownCell& cell = out[static_cast<std::size_t>(y * area.columns + x)];
      cell.glyph = chafa_canvas_get_char_at(c.canvas.get(), x, y);
      int fg = 0;
      int bg = 0;
      if (form == ColourForm::direct) {
        chafa_canvas_get_colors_at(c.canvas.get(), x, y, &fg, &bg);
        cell.foreground.value = static_cast<std::uint32_t>(fg) & 0xFFFFFF;
        cell.background.value = static_cast<std::uint32_t>(bg) & 0xFFFFFF;
      } else {
        chafa_canvas_get_raw_colors_at(c.canvas.get(), x, y, &fg, &bg);
        const auto as_sent = form == ColourForm::ansi16 ? TermColour::ansi : TermColour::index;
        cell.foreground = as_sent(static_cast<std::uint8_t>(fg));
        cell.background = as_sent(static_cast<std::uint8_t>(bg));
      }
    }
  }
}

std::string PictureRenderer::image(std::span<const std::uint8_t> rgba, PictureArea area, ImageForm form,
                                   int cell_width, int cell_height) {
  Chafa& c = *chafa_;
  const CanvasConfig config = c.config(area);
  chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(
      config.get(), form == ImageForm::kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
  chafa_canvas_config_set_cell_geometry(config.get(), cell_width > 0 ? cell_width : default_cell_width,
                                        cell_height > 0 ? cell_height : default_cell_height);
  const Canvas canvas{chafa_canvas_new(config.get())};
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), pc::graphics_width,
                               pc::graphics_height, pc::graphics_width * 4);
  const Text printed{chafa_canvas_print(canvas.get(), c.term.get())};
  std::string s(printed->str, printed->len);
  if (form == ImageForm::kitty) {
    // Keep the cursor where it is (an image on the last row must not scroll) and ask for no reply.
    if (s.starts_with(seq::kitty_transmit_and_show))
      s.insert(seq::kitty_transmit_and_show.size(), "C=1,q=2,");
  }
  return s;
}

}  // namespace hosts::terminal
