// What the render tool draws: an ANSI or BIN file as the programs would show it, program runs on the
// headless host, and PNG files of either.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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

// Key codes from their escaped form: \xHH (two hex digits), \0, \r, \n, \t, \e (Escape), \\; every
// other byte stands for itself. Throws std::invalid_argument naming the offset of a bad escape.
std::string parse_keys(std::string_view escaped);

// A picture drawn a band of pixel rows at a time: `draw(first, count, scratch)` returns where rows first
// to first + count - 1 of the picture's palette indices are, `width` to a row: drawn into `scratch`, or
// in memory of the picture's own. Bands are drawn apart, in any order and on several threads at once, so
// `draw` keeps nothing of one band for the next. A band starts at a multiple of `band_rows` where it can
// (the height of a row of cells, drawn whole).
struct Bands {
  int width = 0;
  int height = 0;
  std::vector<render::Rgb8> palette;
  int band_rows = 1;
  std::function<const std::uint8_t*(int first, int count, render::Image& scratch)> draw;
};

// A picture's bands, as an image already drawn gives them.
Bands bands_of(const render::Image& image);

// A PNG of the picture as an indexed image in the colours it is shown in: 4 bits a pixel for the 16
// text colours, 8 for the DAC's 256. A tall picture is drawn and compressed in parts on as many
// threads as there are processors, the bytes the same however many. Throws std::runtime_error when it
// cannot be made.
std::vector<std::uint8_t> png_bytes(const Bands& picture);
std::vector<std::uint8_t> png_bytes(const render::Image& image);
// Throws std::runtime_error when the file cannot be written.
void write_png(const std::filesystem::path& path, const Bands& picture);
void write_png(const std::filesystem::path& path, const render::Image& image);

}  // namespace render_tool
