// A picture drawn a band of rows at a time, and its PNG file. (The text rows and the key codes that
// pictures are made of have headers of their own, taken in here for the callers of both.)
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/raster.h"
#include "tools/render/keys.h"
#include "tools/render/text_rows.h"

namespace render_tool {

class Pool;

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
// text colours, 8 for the DAC's 256. A tall picture is drawn and compressed in parts on the pool's
// threads (a pool of its own, as many as the processors the process may use, where none is given), the
// bytes the same however many. Throws std::runtime_error when it cannot be made.
//
// `smallest` compresses the rows as small as the tool can, for pictures drawn once and kept for years:
// libdeflate at its highest level, the whole picture at once, on one thread.
std::vector<std::uint8_t> png_bytes(const Bands& picture, Pool* pool = nullptr, bool smallest = false);
std::vector<std::uint8_t> png_bytes(const render::Image& image);
// Throws std::runtime_error when the file cannot be written.
void write_png(const std::filesystem::path& path, const Bands& picture, Pool* pool = nullptr,
               bool smallest = false);
void write_png(const std::filesystem::path& path, const render::Image& image);

}  // namespace render_tool
