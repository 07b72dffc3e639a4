// An ANSI or BIN file's rows of cells as the programs would show them, and their pictures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/raster.h"

namespace render_tool {

// The 80x25 screen of character-and-attribute cells that an ANSI text leaves, and its picture: the text as
// the viewer shows a piece (a fresh text mode, then the console driver). A whole piece is drawn from its
// cells (tools/render/piece_picture.h).
std::vector<std::uint8_t> ans_rows(std::span<const std::uint8_t> text);
render::Image render_ans(std::span<const std::uint8_t> text, bool blink_on = true);

// The rows of a BIN file (character-and-attribute cells, 80 to a row), and their picture, as the viewer
// copies its menu screen into video memory. `whole` shows every row of the file; otherwise the first 25, as
// they would fill the text page.
std::vector<std::uint8_t> bin_rows(std::span<const std::uint8_t> cells, bool whole);
render::Image render_bin(std::span<const std::uint8_t> cells, bool whole, bool blink_on = true);

// Character-and-attribute rows, 80 cells each, in the standard text colours.
render::Image draw_rows(std::span<const std::uint8_t> rows, bool blink_on);

}  // namespace render_tool
