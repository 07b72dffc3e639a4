// A picture as the VGA makes it: each pixel an index into the colours it is shown in (the 16 text
// colours in text mode, the DAC's 256 in mode 0x13), as the attribute controller and the DAC do.
#pragma once

#include <cstdint>
#include <vector>

#include "render/colour.h"

namespace render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // palette indices, row-major, top row first
  std::vector<Rgb8> palette;

  void resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  }
  std::uint8_t& index_at(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
  }
  std::uint8_t index_at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
  }
  // The colour a person sees there.
  Rgb8 at(int x, int y) const { return palette[index_at(x, y)]; }
};

}  // namespace render
