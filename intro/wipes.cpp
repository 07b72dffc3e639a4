// The interlaced wipes: the picture's bytes go straight into video memory at the same offsets, a row
// as 160 two-byte moves, a column one byte at a time, with a countdown pause after each step. The pace
// is the pauses': a faster processor wipes faster.
#include "intro/intro.h"

namespace intro {

namespace {
constexpr std::size_t width = pc::graphics_width;
constexpr std::size_t height = pc::graphics_height;

void copy_row(Pixels pixels, std::size_t y) {
  const std::size_t row = y * width;
  for (std::size_t x = 0; x < width; x += 2) {
    common::poke_block(pc::segment_graphics, row + x, pixels.subspan(row + x, 2));
  }
}
}  // namespace

void wipe_rows_step(Pixels pixels, int i) {
  const auto step = static_cast<std::size_t>(i);
  copy_row(pixels, 2 * step);
  copy_row(pixels, height - 1 - 2 * step);
  common::busy_wait(row_pause);
}

void wipe_rows(Pixels pixels) {
  for (int i = 0; i < row_steps; ++i) wipe_rows_step(pixels, i);
}

void wipe_columns_step(Pixels pixels, int j) {
  const auto left = 2 * static_cast<std::size_t>(j);
  const std::size_t right = width - 1 - left;
  for (std::size_t y = 0; y < height; ++y) {
    common::poke(pc::segment_graphics, y * width + left, pixels[y * width + left]);
    common::poke(pc::segment_graphics, y * width + right, pixels[y * width + right]);
  }
  common::busy_wait(column_pause);
}

void wipe_columns(Pixels pixels) {
  for (int j = 0; j < column_steps; ++j) wipe_columns_step(pixels, j);
}

}  // namespace intro
