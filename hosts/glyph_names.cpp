#include "hosts/glyph_names.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "pc/code_pages.h"
#include "pc/cp437.h"
#include "pc/fonts.h"
#include "pc/machine_orders.h"

namespace hosts {

namespace {

using Shapes = std::unordered_map<std::string, char32_t>;

std::string shape_of(const pc::Font& font, int glyph) {
  const auto rows = font.glyph(glyph);
  return {rows.begin(), rows.end()};
}

// Every glyph of the carried fonts `height` rows high, by its shape: the first font's character where
// two fonts draw a shape alike. Made once a height, on the first font that needs it.
const Shapes& shapes(int height) {
  static std::map<int, Shapes> by_height;
  const auto found = by_height.find(height);
  if (found != by_height.end()) return found->second;
  Shapes& made = by_height[height];
  made.emplace(std::string(static_cast<std::size_t>(height), '\0'), U' ');
  made.emplace(std::string(static_cast<std::size_t>(height), '\xFF'), U'\u2588');
  const auto add = [&](const pc::Font& font, const pc::code_pages::Table& characters, int glyphs) {
    if (font.height != height) return;
    for (int g = 0; g < glyphs; ++g) {
      const char32_t c = characters[static_cast<std::size_t>(g)];
      if (c != pc::code_pages::no_character) made.emplace(shape_of(font, g), c);
    }
  };
  for (const pc::Font* font : pc::fonts::all()) {
    if (const pc::code_pages::Table* characters = pc::code_pages::to_unicode(font->code_page))
      add(*font, *characters, 256);
  }
  for (const pc::fonts::MachineFont& other : pc::fonts::other_machines()) {
    if (other.order.empty()) {
      if (const pc::code_pages::Table* characters = pc::code_pages::to_unicode(other.font->code_page))
        add(*other.font, *characters, 256);
    } else if (const auto order = pc::code_pages::machine_order(other.order)) {
      // The reversed half is found as its glyphs inverted.
      add(*other.font, order->characters, order->reversed_upper_half ? 128 : 256);
    }
  }
  return made;
}

const pc::Font* vga_font(int height) {
  switch (height) {
    case 16:
      return &pc::fonts::cp437_8x16;
    case 14:
      return &pc::fonts::cp437_8x14;
    case 8:
      return &pc::fonts::cp437_8x8;
    default:
      return nullptr;
  }
}

}  // namespace

const GlyphNames& GlyphNamer::names(const pc::Font& font) {
  const auto bytes =
      std::min<std::size_t>(font.bytes(), std::size_t{256} * static_cast<std::size_t>(font.height));
  if (font.height == height_ && rows_.size() == bytes && std::equal(rows_.begin(), rows_.end(), font.rows))
    return names_;
  height_ = font.height;
  rows_.assign(font.rows, font.rows + bytes);
  const pc::Font* vga = vga_font(font.height);
  const Shapes* known = nullptr;
  for (int g = 0; g < 256; ++g) {
    GlyphName& name = names_[static_cast<std::size_t>(g)];
    name = {pc::cp437::to_unicode[static_cast<std::size_t>(g)], false};
    const std::string shape = shape_of(font, g);
    // The VGA's own glyph keeps its own character, whatever else draws it alike.
    if (vga != nullptr && shape == shape_of(*vga, g)) continue;
    if (known == nullptr) known = &shapes(font.height);
    if (const auto found = known->find(shape); found != known->end()) {
      name.character = found->second;
      continue;
    }
    std::string inverted = shape;
    for (char& row : inverted) row = static_cast<char>(~row);
    if (const auto found = known->find(inverted); found != known->end()) name = {found->second, true};
  }
  return names_;
}

}  // namespace hosts
