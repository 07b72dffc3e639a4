#include "hosts/terminal/picture.h"

#include <chafa.h>

#include "hosts/owned.h"
#include "hosts/terminal/sequences.h"

namespace hosts::terminal {

namespace {

using CanvasConfig = Owned<ChafaCanvasConfig, chafa_canvas_config_unref>;
using Canvas = Owned<ChafaCanvas, chafa_canvas_unref>;
using TermInfo = Owned<ChafaTermInfo, chafa_term_info_unref>;

void free_gstring(GString* s) {
  g_string_free(s, TRUE);
}
using Text = Owned<GString, free_gstring>;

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
  // Holds every sequence (sixels, kitty images) that libchafa may print.
  TermInfo term{chafa_term_db_get_fallback_info(chafa_term_db_get_default())};

  CanvasConfig config(PictureArea area) const {
    CanvasConfig c{chafa_canvas_config_new()};
    chafa_canvas_config_set_geometry(c.get(), area.columns, area.rows);
    return c;
  }
};

PictureRenderer::PictureRenderer() : chafa_(std::make_unique<Chafa>()) {}
PictureRenderer::~PictureRenderer() = default;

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
