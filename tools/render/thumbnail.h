// A picture made small, as an archive's listing shows its pieces: scaled to a width, its height in the
// same proportion, each pixel the average of the picture's pixels it covers, in 24-bit colour.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/render/picture.h"

namespace render_tool {

struct Thumbnail {
  int width = 0;
  int height = 0;
  std::vector<render::Rgb8> pixels;
};

// The picture `width` pixels wide (never wider than it is), drawn a band at a time.
Thumbnail thumbnail_of(const Bands& picture, int width);
// Throws std::runtime_error when it cannot be written.
void write_thumbnail(const std::filesystem::path& path, const Bands& picture, int width);

}  // namespace render_tool
