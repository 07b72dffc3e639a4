// The frame builder's mode 0x13 (and the 16-colour modes, reduced to its 320x200: render/planar_raster.h;
// and the super VGA's 640x400, its symbols of it reduced so, render/super_raster.h, its image of its own
// pixels):
// the picture's cells as block symbols, or the picture as an image
// where the terminal shows them. While the picture changes an image is kept up to date by its
// changed parts (kitty: rectangles of pixels; sixels: boxes of cells) for as long as the terminal
// takes each such frame within `image_frame_limit`; once one takes longer the picture goes back to
// symbols until it is still, when it is an image again.
#include <algorithm>
#include <cmath>

#include "hosts/terminal/display.h"
#include "hosts/terminal/kitty.h"
#include "hosts/terminal/picture.h"
#include "hosts/terminal/sequences.h"
#include "hosts/terminal/sixel.h"
#include "hosts/terminal/symbols.h"
#include "render/planar_raster.h"
#include "render/super_raster.h"

namespace hosts::terminal {

PictureArea picture_area(const Geometry& g, int rows_available) {
  const double aspect =
      g.cell_width > 0 && g.cell_height > 0 ? static_cast<double>(g.cell_width) / g.cell_height : 0.5;
  const int rows = std::max(1, rows_available);
  int columns = static_cast<int>(std::lround(rows * (4.0 / 3.0) / aspect));
  if (columns <= g.columns) return {std::max(1, columns), rows};
  columns = std::max(1, g.columns);
  return {columns, std::clamp(static_cast<int>(std::lround(columns * 0.75 * aspect)), 1, rows)};
}

namespace {

// The boxes of cells that pixel boxes reach in `area`.
std::vector<CellBox> cell_boxes(const std::vector<PixelBox>& pixels, PictureArea area) {
  std::vector<bool> reached(static_cast<std::size_t>(area.rows * area.columns), false);
  for (const PixelBox& p : pixels) {
    const int first_row = p.y * area.rows / pc::graphics_height;
    const int last_row = ((p.y + p.height) * area.rows - 1) / pc::graphics_height;
    const int first_column = p.x * area.columns / pc::graphics_width;
    const int last_column = ((p.x + p.width) * area.columns - 1) / pc::graphics_width;
    for (int r = first_row; r <= last_row; ++r) {
      std::fill_n(reached.begin() + r * area.columns + first_column, last_column - first_column + 1, true);
    }
  }
  return marked_boxes(reached, area.columns);
}

}  // namespace

void Display::compose_picture(const pc::Machine& machine, std::string& body) {
  FramePixels reduced{};
  render::DacColours colours = render::dac_colours(machine.dac());
  const std::uint8_t mode = machine.video().mode;
  if (pc::planar_mode(mode)) {
    render::reduce_planar(machine, reduced);
    const auto sixteen = render::planar_colours(machine);
    std::copy(sixteen.begin(), sixteen.end(), colours.begin());
  } else if (pc::super_mode(mode)) {
    render::reduce_super(machine, reduced);
  }
  const FramePixels& pixels = mode == pc::mode_graphics ? machine.video().frame_buffer : reduced;
  bool full_changed = false;
  if (pc::super_mode(mode)) {
    const auto full = machine.super_memory().frame();
    full_changed = !std::equal(full.begin(), full.end(), full_pixels_.begin(), full_pixels_.end());
    if (full_changed) full_pixels_.assign(full.begin(), full.end());
  } else {
    full_pixels_.clear();
  }
  // A sixel image must end above the last row, or the terminal scrolls: the picture keeps one row
  // free wherever sixels may replace it, so that symbols and image cover the same cells.
  const int rows_available = geometry_.rows - (caps_.images == ImageForm::sixels ? 1 : 0);
  const PictureArea area = picture_area(geometry_, std::max(1, rows_available));
  origin_ = {std::max(0, (rows_available - area.rows) / 2),
             std::max(0, (geometry_.columns - area.columns) / 2)};
  const auto row_start = [&](int r) { return (r + origin_.row) * geometry_.columns + origin_.column; };
  if (!picture_known_ || full_changed || pixels != picture_pixels_ || colours != picture_colours_) {
    picture_changed_at_ = machine.retraces();
    picture_pixels_ = pixels;
    picture_colours_ = colours;
  }
  picture_known_ = true;
  const bool moved = area.columns != picture_area_.columns || area.rows != picture_area_.rows;
  picture_area_ = area;
  const bool still = picture_still(machine);
  if (still) images_behind_ = false;
  if (caps_.images != ImageForm::symbols && (still || !images_behind_)) {
    body += picture_image(moved);
    for (int r = 0; r < area.rows; ++r) std::fill_n(skip_.begin() + row_start(r), area.columns, true);
    return;
  }
  if (image_shown_) {
    body += leaving();  // sixels need no removal: the symbols are drawn over them
    image_shown_ = false;
  }
  symbols_->update(pixels, colours, area, caps_.colours);
  for (int r = 0; r < area.rows; ++r) {
    std::copy_n(symbols_->cells().begin() + r * area.columns, area.columns, want_.begin() + row_start(r));
  }
}

std::string Display::picture_image(bool whole) {
  std::string out;
  // The super VGA's frame is sent whole at each change: a scroll by rows changes all of it.
  const bool full = !full_pixels_.empty();
  whole = whole || !image_shown_ || full != image_full_;
  const bool recoloured = picture_colours_ != image_colours_;
  if (!whole && !recoloured && picture_pixels_ == image_pixels_ && full_pixels_ == full_image_) return out;
  const ImagePixels shown =
      full ? ImagePixels(full_pixels_, pc::vbe::width, pc::vbe::height) : picture_pixels_;
  const PictureArea area = picture_area_;
  if (caps_.images == ImageForm::kitty) {
    if (whole || recoloured || full) {
      // A new palette changes every pixel: the picture is sent again under the same number, which
      // replaces it (kitty does not always show an edit of the whole frame that follows others).
      if (whole) out += leaving();
      move_to(origin_, out);
      out += kitty::show(shown, picture_colours_, area);
    } else {
      for (const PixelBox& box : changed_boxes(image_pixels_, picture_pixels_)) {
        out += kitty::edit(picture_pixels_, picture_colours_, box);
      }
    }
  } else {
    // Without a cell size from the terminal, sixels are not chosen; the size is only a guess then.
    const int cell_width = geometry_.cell_width > 0 ? geometry_.cell_width : 10;
    const int cell_height = geometry_.cell_height > 0 ? geometry_.cell_height : 20;
    const std::vector<CellBox> boxes = whole || recoloured || full
                                           ? std::vector<CellBox>{{0, area.rows, 0, area.columns}}
                                           : cell_boxes(changed_boxes(image_pixels_, picture_pixels_), area);
    for (const CellBox& box : boxes) {
      move_to({origin_.row + box.first_row, origin_.column + box.first_column}, out);
      out += sixel_image(shown, picture_colours_, area, cell_width, cell_height, box);
      cursor_at_.reset();  // below the image, wherever the terminal puts it
    }
    // The image took the cells' place: once it goes, they are drawn again.
    for (int r = 0; r < area.rows; ++r) {
      std::fill_n(shadow_.begin() + (r + origin_.row) * geometry_.columns + origin_.column, area.columns,
                  ShownCell{ShownCell::unknown, {}, {}});
    }
  }
  image_pixels_ = picture_pixels_;
  image_colours_ = picture_colours_;
  full_image_ = full_pixels_;
  image_full_ = full;
  image_shown_ = true;
  image_frame_ = true;
  return out;
}

bool Display::picture_still(const pc::Machine& machine) const {
  return caps_.images != ImageForm::symbols && machine.retraces() >= picture_changed_at_ + still_retraces;
}

void Display::frame_taken(std::chrono::nanoseconds took) {
  if (image_frame_ && took > image_frame_limit) images_behind_ = true;
}

}  // namespace hosts::terminal
