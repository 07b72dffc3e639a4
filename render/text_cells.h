// What a person sees of the text page: each cell's glyph and its foreground and background in 8-bit
// RGB, taken from the DAC through the palette registers, so that a palette fade shows as a fade.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/machine.h"

namespace render {

struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// A 6-bit DAC component widened to 8 bits the way a VGA's DAC output is usually read (63 -> 255).
constexpr std::uint8_t widen(std::uint8_t six) {
  return static_cast<std::uint8_t>((six << 2) | (six >> 4));
}
constexpr Rgb8 widen(pc::Rgb6 c) {
  return {widen(c.r), widen(c.g), widen(c.b)};
}

struct TextCell {
  std::uint8_t glyph = ' ';
  Rgb8 foreground;
  Rgb8 background;
  bool blink = false;  // attribute bit 7: foreground shown only in the blink's on phase
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

using TextCells = std::array<TextCell, pc::text_columns * pc::text_rows>;

// The 16 attribute colours as the machine shows them now (palette registers, then the DAC).
std::array<Rgb8, 16> text_colours(const pc::Machine& machine);

// One cell from its character and attribute bytes, coloured as `colours` says.
inline TextCell cell_of(std::uint8_t glyph, std::uint8_t attribute, const std::array<Rgb8, 16>& colours) {
  return {glyph, colours[attribute & 0x0F], colours[(attribute >> 4) & 0x07], (attribute & 0x80) != 0};
}

// Cells from raw character-and-attribute bytes of any number of rows (a text page, a BIN file, a tall
// piece).
std::vector<TextCell> cells_from_bytes(std::span<const std::uint8_t> bytes,
                                       const std::array<Rgb8, 16>& colours);

// The text page's cells as stored, blink kept as a flag.
TextCells text_cells(const pc::Machine& machine);

// A cell as shown at this moment: in the blink's off phase a blinking cell shows its background only.
inline TextCell shown(TextCell cell, bool blink_on) {
  if (cell.blink && !blink_on) cell.foreground = cell.background;
  return cell;
}

}  // namespace render
