// Text cells as pixels, in any of the looks the PC's text modes give them.
//
// A look is a font (1 to 32 rows a glyph, 256 or 512 glyphs; the VGA's 8x16 unless another is given),
// cells 8 or 9 pixels wide (the ninth column as render/glyph_masks.h says), and what attribute bit 7
// does: with the VGA's blink bit set, a blinking cell shows only its background in the blink's off phase
// and backgrounds are the first eight colours; with iCE colours (the blink bit clear, as art viewers set
// it), the bit makes the background bright, sixteen backgrounds and nothing blinking. With a 512-glyph
// font attribute bit 3 chooses the character map (glyphs 256-511 when set), and still picks the
// foreground, as on the VGA: a caller wanting eight foregrounds gives colours whose 8-15 repeat 0-7.
//
// Cells come as the text page holds them (a character and an attribute byte, in 16 colours) or with
// colours of their own (a glyph and two indices into a palette of up to 256 colours; a piece whose cells
// carry 24-bit colours gets one from render/cell_palette.h). Either way the picture is `columns` cells
// wide and as many rows high as the cells fill, in the palette given.
#pragma once

#include <cstdint>
#include <span>

#include "pc/fonts.h"
#include "render/colour.h"
#include "render/image.h"

namespace render {

struct TextLook {
  const pc::Font* font = &pc::fonts::cp437_8x16;
  int cell_width = 9;        // 8, or 9 with the ninth column
  bool ice_colours = false;  // attribute bit 7 a bright background instead of blink
  bool blink_on = true;      // the blink phase: blinking cells show their foreground
};

// A cell with colours of its own. A glyph past the font's count is taken modulo it.
struct IndexedCell {
  std::uint16_t glyph = 0;
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
};

// Draws character-and-attribute cells, `columns` to a row, as (columns * 9) x (rows * 16) pixels in the
// 16 `colours`: the VGA's font, its 9-pixel cells and its blink.
void draw_text(std::span<const std::uint8_t> cells, int columns, const TextColours& colours, bool blink_on,
               Image& out);

// Draws character-and-attribute cells in `look`. Throws std::invalid_argument for a look no VGA shows
// (an invalid font, a cell width other than 8 or 9) or no columns.
void draw_text(std::span<const std::uint8_t> cells, int columns, const TextColours& colours,
               const TextLook& look, Image& out);

// Draws cells of their own colours from `palette` (1 to 256 colours) in the look's font and cell width.
// Throws std::invalid_argument as draw_text does, and for a palette too large or a cell's colour past
// its end.
void draw_cells(std::span<const IndexedCell> cells, int columns, std::span<const Rgb8> palette,
                const TextLook& look, Image& out);

}  // namespace render
