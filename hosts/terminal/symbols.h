// Mode 0x13 as block symbols, kept from one frame to the next so that a frame converts only what
// changed. The picture is first scaled to the symbols' own pixels (8x8 a cell, picture.h), so that each cell
// is chosen from its own pixels alone: converting a cell again gives what converting the whole picture would.
//
//   - pixels changed (a wipe step): libchafa converts again the cells those pixels reach, a box of
//     cells at a time (a column of pixels down the picture is one);
//   - the palette changed (a fade step): every cell keeps its symbol and takes the mean colours of its
//     pixels on either side of it, worked out from the VGA's pixels under it (footprint.h), unless
//     those have moved apart from one another by more than `refit_drift` since the symbol was
//     chosen: that cell is converted again. A move of all of a
//     cell's pixels together changes no symbol's fit; a move apart by d levels in a primary changes
//     a symbol's error (root mean square over the cell) by d at most, so a kept symbol fits its
//     pixels at most d worse than when libchafa chose it;
//   - a new area or colour form: everything is converted.
//
// Nothing here writes to the terminal.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "hosts/terminal/cells.h"
#include "hosts/terminal/footprint.h"
#include "hosts/terminal/picture.h"
#include "render/colour.h"

namespace hosts::terminal {

// The pixels a symbol's foreground covers in its 8x8 cell, bit y * 8 + x; nothing for a glyph whose
// cover is not known (none of the block elements, quadrants and the space).
std::optional<std::uint64_t> symbol_cover(char32_t glyph);

class PictureSymbols {
 public:
  static constexpr int cell_pixels = 8;
  // The drift, in 8-bit levels of a primary, past which a recoloured symbol is chosen again: a fade
  // step moves a lit pixel by 4, so a fade keeps its symbols where its pixels dim together and chooses
  // them again every other step where some have reached black and others not. A kept symbol fits
  // its pixels at most this much worse than when libchafa chose it.
  static constexpr int refit_drift = 8;

  PictureSymbols();
  ~PictureSymbols();
  PictureSymbols(const PictureSymbols&) = delete;
  PictureSymbols& operator=(const PictureSymbols&) = delete;

  // Brings the symbols to `pixels` in `colours`, from the picture of the last call.
  void update(const FramePixels& pixels, const render::DacColours& colours, PictureArea area,
              ColourForm form);
  // The next update converts everything.
  void forget() { known_ = false; }

  // The symbols, `area` cells row by row.
  const std::vector<ShownCell>& cells() const { return cells_; }
  // The picture as the symbols are chosen from: RGBA, cell_pixels a cell each way.
  std::span<const std::uint8_t> scaled();
  // The cells libchafa converted at the last update (the rest were kept or recoloured).
  int cells_converted() const { return converted_; }

 private:
  struct Chafa;

  void resize(PictureArea area, ColourForm form);
  void scale_cells(CellBox box);
  void mark_changed_pixels(const FramePixels& pixels);
  void recolour();
  void convert_marked(const std::vector<CellBox>& boxes);

  std::unique_ptr<Chafa> chafa_;
  bool known_ = false;
  PictureArea area_;
  ColourForm form_ = ColourForm::direct;
  FramePixels pixels_{};
  render::DacColours colours_{};
  // Which cells each VGA column and row reaches, first and last.
  std::array<std::array<int, 2>, pc::graphics_width> cell_columns_of_{};
  std::array<std::array<int, 2>, pc::graphics_height> cell_rows_of_{};
  std::vector<std::uint8_t> scaled_;
  std::vector<ShownCell> cells_;
  bool scaled_stale_ = false;  // the palette changed since the picture was scaled
  CellFootprints footprints_;
  std::vector<bool> marked_;  // cells to convert
  int converted_ = 0;
};

}  // namespace hosts::terminal
