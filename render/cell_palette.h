// A palette made of the colours a piece's cells use, for cells that carry 24-bit colours of their own:
// each distinct colour is given the next index the first time it is asked for, so that the cells can be
// drawn as render::IndexedCell over the palette (render/text_raster.h) and written as an indexed picture.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "render/colour.h"

namespace render {

class CellPalette {
 public:
  static constexpr std::size_t most = 256;  // an indexed picture's colours

  // The index of `colour`, new ones in the order they are asked for; nullopt once 256 others are taken.
  std::optional<std::uint8_t> index_of(Rgb8 colour) {
    const std::uint32_t key = (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
    if (const auto it = indices_.find(key); it != indices_.end()) return it->second;
    if (colours_.size() == most) return std::nullopt;
    const auto index = static_cast<std::uint8_t>(colours_.size());
    colours_.push_back(colour);
    indices_.emplace(key, index);
    return index;
  }

  const std::vector<Rgb8>& colours() const { return colours_; }

 private:
  std::vector<Rgb8> colours_;
  std::unordered_map<std::uint32_t, std::uint8_t> indices_;
};

}  // namespace render
