// The VGA's character generator: eight maps of 256 glyphs of up to 32 rows each (plane 2 of its memory),
// which the video BIOS fills from the fonts its ROM holds or from a program's own table, and the
// character map select register (sequencer index 3), which says which map attribute bit 3 shows:
//
//   bits 1-0 and 4: map B, shown where attribute bit 3 is clear
//   bits 3-2 and 5: map A, shown where it is set
//
// With A and B the same map (0 after a mode set) the screen shows 256 glyphs; with two maps it shows 512,
// bit 3 choosing between them (and still choosing the foreground's brightness, as on the VGA).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/font.h"

namespace pc {

class CharacterGenerator {
 public:
  static constexpr int maps = 8;
  static constexpr int glyphs_a_map = 256;

  // Glyphs of `height` rows (bytes) each, one after the other, into `map` from glyph `first` on; what
  // runs past the map's last glyph is left out. A height above 32 keeps the first 32 rows.
  void load(int map, int first, std::span<const std::uint8_t> glyphs, int height);
  void load(int map, const Font& font) { load(map, 0, {font.rows, font.bytes()}, font.height); }

  void select(std::uint8_t specifier) {
    specifier_ = specifier & 0x3F;
    stale_ = true;
  }
  std::uint8_t specifier() const { return specifier_; }
  int map_a() const { return ((specifier_ >> 2) & 3) | ((specifier_ >> 3) & 4); }
  int map_b() const { return (specifier_ & 3) | ((specifier_ >> 2) & 4); }

  // The font the screen shows with characters `height` rows high: map B's 256 glyphs, then map A's
  // where the two differ (512). It points into the generator, until the generator next changes.
  Font shown(int height) const;

 private:
  std::array<std::uint8_t, maps * glyphs_a_map * max_font_height> planes_{};
  std::uint8_t specifier_ = 0;
  // The font shown, made again when the maps, the selection or the height change.
  mutable std::vector<std::uint8_t> shown_rows_;
  mutable int shown_height_ = 0;
  mutable int shown_count_ = 0;
  mutable bool stale_ = true;
};

}  // namespace pc
