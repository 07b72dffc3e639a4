#include "pc/character_generator.h"

#include <algorithm>

namespace pc {

namespace {
constexpr std::size_t glyph_bytes = max_font_height;  // each glyph has 32 rows in the plane
}

void CharacterGenerator::load(int map, int first, std::span<const std::uint8_t> glyphs, int height) {
  if (map < 0 || map >= maps || height < 1 || first < 0) return;
  const auto rows = static_cast<std::size_t>(height);
  const std::size_t count = glyphs.size() / rows;
  for (std::size_t g = 0; g < count && first + static_cast<int>(g) < glyphs_a_map; ++g) {
    const std::size_t at =
        (static_cast<std::size_t>(map) * glyphs_a_map + static_cast<std::size_t>(first) + g) * glyph_bytes;
    const auto source = glyphs.subspan(g * rows, rows);
    std::fill_n(planes_.begin() + static_cast<std::ptrdiff_t>(at), glyph_bytes, std::uint8_t{0});
    std::copy_n(source.begin(), std::min(rows, glyph_bytes),
                planes_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  stale_ = true;
}

Font CharacterGenerator::shown(int height) const {
  height = std::clamp(height, 1, max_font_height);
  const int a = map_a();
  const int b = map_b();
  const int count = a == b ? glyphs_a_map : 2 * glyphs_a_map;
  if (stale_ || shown_height_ != height || shown_count_ != count) {
    shown_rows_.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(height));
    for (int g = 0; g < count; ++g) {
      const int map = g < glyphs_a_map ? b : a;
      const std::size_t from =
          (static_cast<std::size_t>(map) * glyphs_a_map + static_cast<std::size_t>(g % glyphs_a_map)) *
          glyph_bytes;
      std::copy_n(planes_.begin() + static_cast<std::ptrdiff_t>(from), height,
                  shown_rows_.begin() + static_cast<std::ptrdiff_t>(g * height));
    }
    shown_height_ = height;
    shown_count_ = count;
    stale_ = false;
  }
  return Font{height, count, shown_rows_.data(), 0};
}

}  // namespace pc
