// What a person sees of the text page: each cell's glyph and its foreground and background in 8-bit
// RGB, taken from the DAC through the palette registers, so that a palette fade shows as a fade.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/machine.h"
#include "render/colour.h"

namespace render {

struct TextCell {
  std::uint8_t glyph = ' ';
  Rgb8 foreground;
  Rgb8 background;
  bool blink = false;  // attribute bit 7: foreground shown only in the blink's on phase
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// The text page's cells, row by row: 80 a row, as many rows as the text mode has.
using TextCells = std::vector<TextCell>;

// One cell from its character and attribute bytes, coloured as `colours` says. With `blink` (the VGA's
// blink bit) attribute bit 7 makes the cell blink; without it, it makes the background bright.
inline TextCell cell_of(std::uint8_t glyph, std::uint8_t attribute, const TextColours& colours,
                        bool blink = true) {
  if (!blink) return {glyph, colours[attribute & 0x0F], colours[(attribute >> 4) & 0x0F], false};
  return {glyph, colours[attribute & 0x0F], colours[(attribute >> 4) & 0x07], (attribute & 0x80) != 0};
}

// Cells from raw character-and-attribute bytes of any number of rows (a text page, a BIN file, a tall
// piece).
std::vector<TextCell> cells_from_bytes(std::span<const std::uint8_t> bytes, const TextColours& colours);

// The text page's cells as stored, blink kept as a flag (bit 7 a bright background instead where the
// VGA's blink bit is off).
TextCells text_cells(const pc::Machine& machine);

// Glyphs that show no foreground pixel in the VGA font (NUL, the space and 0xFF): only their
// background is seen, so their blink and their foreground change nothing on screen.
constexpr bool blank_glyph(std::uint8_t glyph) {
  return glyph == 0x00 || glyph == 0x20 || glyph == 0xFF;
}

// Whether the cell's blink shows: it blinks, and what it shows in the on phase differs from its
// background alone.
inline bool blink_shows(const TextCell& cell) {
  return cell.blink && !blank_glyph(cell.glyph) && cell.foreground != cell.background;
}

// A cell as shown at this moment: in the blink's off phase a blinking cell shows its background only.
inline TextCell shown(TextCell cell, bool blink_on) {
  if (cell.blink && !blink_on) cell.foreground = cell.background;
  return cell;
}

}  // namespace render
