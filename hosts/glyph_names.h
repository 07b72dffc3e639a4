// The characters a display that draws text with characters of its own (a terminal, the page's text for
// screen readers) shows for the text mode's glyphs. The VGA shows whatever font a program loaded into
// its character generator, and its glyph numbers mean nothing by themselves: the same byte is a
// letter in code page 437, a Cyrillic letter in 866's font and a card suit in the Atari's. So each glyph
// is named by its shape: the character of the glyph it equals among the fonts the PC carries (pc/fonts.h:
// code page 437's at that height first, then the other code pages' and other machines'), or, where it
// equals one of those inverted, that character with ink and paper exchanged (the reverse halves of the
// home computers' fonts). A glyph that no carried font has shows code page 437's character of its
// number, as with the VGA's own font.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/font.h"

namespace hosts {

struct GlyphName {
  char32_t character = U' ';
  bool reversed = false;  // shown with the cell's foreground and background exchanged
  friend bool operator==(const GlyphName&, const GlyphName&) = default;
};

using GlyphNames = std::array<GlyphName, 256>;

// The names of a font's first 256 glyphs, worked out again only when the font shown changes (a display
// asks at every frame).
class GlyphNamer {
 public:
  const GlyphNames& names(const pc::Font& font);

 private:
  std::vector<std::uint8_t> rows_;  // the font the names are of
  int height_ = 0;
  GlyphNames names_{};
};

}  // namespace hosts
