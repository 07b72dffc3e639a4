// The intro: two 320x200 256-colour pictures, each wiped in and held until a key, then a fade to black
// and a credit in text mode.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/platform.h"
#include "common/screen_text.h"
#include "common/video.h"

namespace intro {

// A mode 0x13 screen as the program carries it: the pixels in the frame buffer's layout (the byte for
// (x, y) at y * 320 + x), then the palette they are shown in.
struct Picture {
  std::array<std::uint8_t, pc::frame_buffer_bytes> pixels;
  common::Palette palette;
};
static_assert(sizeof(Picture) == 64000 + 768, "a picture is its pixel block followed by its palette");

using Pixels = std::span<const std::uint8_t, pc::frame_buffer_bytes>;

extern const Picture picture_a;  // the title, shown first
extern const Picture picture_b;  // shown second, over picture A
extern const common::ScreenText exit_text;

// Wipes a picture's pixels into the frame buffer. Neither touches the palette: the caller loads it.
//   rows:    100 steps; step i copies row 2i and row 199 - 2i, then pauses. Even rows come down from the
//            top while odd rows come up from the bottom.
//   columns: 160 steps; step j copies column 2j and column 319 - 2j, pixel by pixel down the rows, then
//            pauses. Even columns go right from the left edge while odd columns go left from the right.
inline constexpr int row_steps = 100;
inline constexpr int column_steps = 160;
inline constexpr std::uint32_t row_pause = 8000;
inline constexpr std::uint32_t column_pause = 4000;
inline constexpr std::uint32_t fade_pause = 20000;

void wipe_rows(Pixels pixels);
void wipe_columns(Pixels pixels);
void wipe_rows_step(Pixels pixels, int i);
void wipe_columns_step(Pixels pixels, int j);

void program();  // the entry

}  // namespace intro
