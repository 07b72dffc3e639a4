#include "render/text_raster.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "render/glyph_masks.h"

namespace render {

namespace {

// The masks as plain pointers held in registers: the pixels are written as bytes, which may alias
// anything, so a vector's pointer would be read again after every store.
struct Masks {
  const std::uint64_t* first_eight = nullptr;
  const std::uint8_t* ninth = nullptr;
  int height = 0;
};

struct Colours {
  unsigned glyph = 0;
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
};

// One cell's rows, eight pixels at a time, and the ninth in 9-pixel cells. `height` is the font's,
// a constant for the VGA's 16 rows so that their loop unrolls.
template <int Width, int Height>
void draw_cell(Masks masks, const Colours& cell, std::uint8_t* top, std::size_t stride) {
  const int height = Height > 0 ? Height : masks.height;
  const std::uint64_t foreground8 = cell.foreground * 0x0101010101010101ULL;
  const std::uint64_t background8 = cell.background * 0x0101010101010101ULL;
  const std::size_t first = static_cast<std::size_t>(cell.glyph) * static_cast<std::size_t>(height);
  for (int r = 0; r < height; ++r) {
    const std::size_t at = first + static_cast<std::size_t>(r);
    const std::uint64_t mask = masks.first_eight[at];
    const std::uint64_t eight = (mask & foreground8) | (~mask & background8);
    std::uint8_t* line = top + static_cast<std::size_t>(r) * stride;
    std::memcpy(line, &eight, sizeof eight);
    if constexpr (Width == 9) {
      const std::uint8_t ninth = masks.ninth[at];
      line[8] = static_cast<std::uint8_t>((ninth & cell.foreground) | (~ninth & cell.background));
    }
  }
}

// Draws `cell_count` cells, cell i's glyph and colours from `cell_at(i)`.
template <int Width, int Height, typename CellAt>
void draw_grid(std::size_t cell_count, int columns, const Masks masks, CellAt cell_at, Image& out) {
  const int rows = static_cast<int>(cell_count / static_cast<std::size_t>(columns));
  out.resize(columns * Width, rows * masks.height);
  const auto stride = static_cast<std::size_t>(out.width);
  for (int row = 0; row < rows; ++row) {
    std::uint8_t* top = &out.index_at(0, row * masks.height);
    for (int column = 0; column < columns; ++column) {
      const auto i = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column);
      draw_cell<Width, Height>(masks, cell_at(i), top + static_cast<std::size_t>(column) * Width, stride);
    }
  }
}

std::shared_ptr<const GlyphMasks> checked_masks(const TextLook& look, int columns) {
  if (look.font == nullptr || !look.font->valid())
    throw std::invalid_argument("a font of 1 to 32 rows and 256 or 512 glyphs is needed");
  if (look.cell_width != 8 && look.cell_width != 9)
    throw std::invalid_argument("cells are 8 or 9 pixels wide");
  if (columns < 1) throw std::invalid_argument("no columns");
  return glyph_masks(*look.font);
}

// Draws the grid in the look's cell width, fonts of the VGA's 16 rows by a loop of their own.
template <typename CellAt>
void draw_grid_sized(std::size_t cell_count, int columns, const TextLook& look, const GlyphMasks& glyph_masks,
                     CellAt cell_at, Image& out) {
  const Masks masks{glyph_masks.first_eight.data(), glyph_masks.ninth.data(), glyph_masks.height};
  const bool vga_height = masks.height == 16;
  if (look.cell_width == 9) {
    vga_height ? draw_grid<9, 16>(cell_count, columns, masks, cell_at, out)
               : draw_grid<9, 0>(cell_count, columns, masks, cell_at, out);
  } else {
    vga_height ? draw_grid<8, 16>(cell_count, columns, masks, cell_at, out)
               : draw_grid<8, 0>(cell_count, columns, masks, cell_at, out);
  }
}

}  // namespace

void draw_text(std::span<const std::uint8_t> cells, int columns, const TextColours& colours, bool blink_on,
               Image& out) {
  draw_text(cells, columns, colours, TextLook{.blink_on = blink_on}, out);
}

void draw_text(std::span<const std::uint8_t> cells, int columns, const TextColours& colours,
               const TextLook& look, Image& out) {
  const auto masks = checked_masks(look, columns);
  const bool two_maps = look.font->count == 512;
  const std::uint8_t background_bits = look.ice_colours ? 0x0F : 0x07;
  const bool hide_blinking = !look.ice_colours && !look.blink_on;
  // Captured by value, as the masks are: the pixels' byte stores could otherwise be taken to change them.
  const std::uint8_t* bytes = cells.data();
  const auto cell_at = [=](std::size_t i) {
    const std::uint8_t glyph = bytes[i * 2];
    const std::uint8_t attribute = bytes[i * 2 + 1];
    Colours cell;
    cell.glyph = two_maps && (attribute & 0x08) != 0 ? glyph + 256u : glyph;
    cell.background = static_cast<std::uint8_t>((attribute >> 4) & background_bits);
    const bool hidden = hide_blinking && (attribute & 0x80) != 0;  // a blinking cell in its off phase
    cell.foreground = hidden ? cell.background : static_cast<std::uint8_t>(attribute & 0x0F);
    return cell;
  };
  draw_grid_sized(cells.size() / 2, columns, look, *masks, cell_at, out);
  out.palette.assign(colours.begin(), colours.end());
}

void draw_cells(std::span<const IndexedCell> cells, int columns, std::span<const Rgb8> palette,
                const TextLook& look, Image& out) {
  const auto masks = checked_masks(look, columns);
  if (palette.empty() || palette.size() > 256)
    throw std::invalid_argument("a palette of 1 to 256 colours is needed, not " +
                                std::to_string(palette.size()));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].foreground >= palette.size() || cells[i].background >= palette.size())
      throw std::invalid_argument("cell " + std::to_string(i) + " has a colour past the palette's " +
                                  std::to_string(palette.size()));
  }
  const unsigned glyphs = static_cast<unsigned>(look.font->count);
  const IndexedCell* indexed = cells.data();
  const auto cell_at = [=](std::size_t i) {
    return Colours{indexed[i].glyph % glyphs, indexed[i].foreground, indexed[i].background};
  };
  draw_grid_sized(cells.size(), columns, look, *masks, cell_at, out);
  out.palette.assign(palette.begin(), palette.end());
}

}  // namespace render
