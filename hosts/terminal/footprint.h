// The cells of the picture's block symbols as the VGA's pixels under them: how much of each VGA pixel
// lies under a cell's 8x8 pixels as the picture is scaled (picture.h), and under those a symbol's
// cover takes. A cell's two colours and how far its pixels have drifted then come straight from the
// palette, with no scaling of the picture again: a fade step costs a few VGA pixels a cell.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "hosts/terminal/cells.h"
#include "hosts/terminal/picture.h"
#include "render/colour.h"

namespace hosts::terminal {

class CellFootprints {
 public:
  static constexpr int cell = 8;

  void resize(PictureArea area);
  // The picture's scaling to the cells' pixels, across and down.
  const ScaleTaps& across() const { return across_; }
  const ScaleTaps& down() const { return down_; }
  // The symbol chosen for `cell` covers `cover` (bit y * 8 + x) of its pixels; its VGA pixels'
  // colours now are remembered, for the drift.
  void choose(std::size_t cell, std::uint64_t cover, const FramePixels& pixels,
              const render::DacColours& colours);
  // The mean colours of the cell's pixels under the cover and beside it (the foreground where the
  // cover is empty the background, and the other way round where it is full).
  std::pair<render::Rgb8, render::Rgb8> means(std::size_t cell, const FramePixels& pixels,
                                              const render::DacColours& colours) const;
  // How far the cell's VGA pixels moved apart since the symbol was chosen: the largest difference in
  // any primary from the cell's mean move in it, in 8-bit levels. A move of all of them together
  // leaves every symbol's fit as it was; the cell's own pixels, each a mix of them, move apart no more.
  int drift(std::size_t cell, const FramePixels& pixels, const render::DacColours& colours) const;

 private:
  struct Footprint {
    int x = 0;  // the first VGA pixel under the cell, and how many across and down
    int y = 0;
    int width = 0;
    int height = 0;
    std::size_t at = 0;  // where its pixels' weights start
  };
  template <typename Each>
  void for_each_pixel(std::size_t cell, const FramePixels& pixels, Each&& each) const;

  PictureArea area_;
  ScaleTaps across_;
  ScaleTaps down_;
  std::vector<Footprint> footprints_;
  std::vector<std::uint32_t> whole_;    // each VGA pixel's weight under its cell
  std::vector<std::uint32_t> covered_;  // and under the chosen symbol's cover
  std::vector<render::Rgb8> then_;      // its colour as the symbol was chosen
};

}  // namespace hosts::terminal
