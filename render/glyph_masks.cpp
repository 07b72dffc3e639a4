#include "render/glyph_masks.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>

namespace render {

namespace {

struct Kept {
  std::vector<std::uint8_t> rows;  // the font's rows the masks were made from
  std::shared_ptr<const GlyphMasks> masks;
};

constexpr std::size_t fonts_kept = 8;

std::shared_ptr<const GlyphMasks> make_masks(const pc::Font& font) {
  auto masks = std::make_shared<GlyphMasks>();
  masks->height = font.height;
  masks->count = font.count;
  masks->first_eight.resize(font.bytes());
  masks->ninth.resize(font.bytes());
  for (int g = 0; g < font.count; ++g) {
    for (int r = 0; r < font.height; ++r) {
      const std::uint16_t bits = cell_row_bits(font, static_cast<unsigned>(g), r);
      const std::size_t at = masks->at(static_cast<unsigned>(g)) + static_cast<std::size_t>(r);
      std::uint8_t bytes[8];
      for (int c = 0; c < 8; ++c) bytes[c] = (bits >> (8 - c)) & 1 ? 0xFF : 0x00;
      std::memcpy(&masks->first_eight[at], bytes, sizeof bytes);
      masks->ninth[at] = bits & 1 ? 0xFF : 0x00;
    }
  }
  return masks;
}

}  // namespace

std::uint16_t cell_row_bits(const pc::Font& font, unsigned glyph, int row) {
  const std::uint8_t bits = font.glyph(static_cast<int>(glyph))[static_cast<std::size_t>(row)];
  const std::uint16_t ninth = extends_ninth_column(glyph) ? (bits & 1) : 0;
  return static_cast<std::uint16_t>((bits << 1) | ninth);
}

std::shared_ptr<const GlyphMasks> glyph_masks(const pc::Font& font) {
  static std::mutex mutex;
  static std::list<Kept> kept;  // the most recently drawn first
  const std::span<const std::uint8_t> rows(font.rows, font.bytes());

  const std::lock_guard lock(mutex);
  const auto same = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) {
    return k.masks->height == font.height && k.masks->count == font.count &&
           std::equal(rows.begin(), rows.end(), k.rows.begin(), k.rows.end());
  });
  if (same != kept.end()) {
    kept.splice(kept.begin(), kept, same);
    return same->masks;
  }
  kept.push_front({std::vector<std::uint8_t>(rows.begin(), rows.end()), make_masks(font)});
  if (kept.size() > fonts_kept) kept.pop_back();
  return kept.front().masks;
}

}  // namespace render
