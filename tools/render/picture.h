// What the render tool draws: an ANSI or BIN file as the programs would show it, program runs on the
// headless host, and PNG files of either.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "render/raster.h"

namespace render_tool {

// An ANSI text as the viewer shows a piece (a fresh text mode, then the console driver). `whole` keeps
// every row that scrolls off the top, so a piece taller than the screen is one tall picture (at least
// 25 rows; blank rows left below the end are dropped); otherwise the final 80x25 screen.
render::Image render_ans(std::span<const std::uint8_t> text, bool whole, bool blink_on = true);

// Character-and-attribute cells, 80 to a row, as the viewer copies its menu screen into video memory.
// `whole` shows every row of the file; otherwise the first 25, as they would fill the text page.
render::Image render_bin(std::span<const std::uint8_t> cells, bool whole, bool blink_on = true);

// Key codes from their escaped form: \xHH (two hex digits), \0, \r, \n, \t, \e (Escape), \\; every
// other byte stands for itself. Throws std::invalid_argument naming the offset of a bad escape.
std::string parse_keys(std::string_view escaped);

// Throws std::runtime_error when the file cannot be written.
void write_png(const std::filesystem::path& path, const render::Image& image);

}  // namespace render_tool
