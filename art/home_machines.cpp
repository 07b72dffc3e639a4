#include "art/home_machines.h"

#include <array>
#include <cstdint>

#include "pc/fonts.h"

namespace art {

extern const std::uint8_t atari_font_rows[256 * 8];  // made from art/atari_font.txt

namespace {

// An 8-bit component to the DAC's 6 bits, as the content compiler narrows paint colours: the widening
// of render/colour.h gives it back.
constexpr std::uint8_t narrow(std::uint32_t rgb, int shift) {
  return static_cast<std::uint8_t>((((rgb >> shift) & 0xFF) * 63 + 127) / 255);
}
constexpr pc::Rgb6 six_bits(std::uint32_t rgb) {
  return {narrow(rgb, 16), narrow(rgb, 8), narrow(rgb, 0)};
}

// The C64's colours as its video chip's signal comes out on a monitor, by colour code.
constexpr std::array<std::uint32_t, 16> c64_rgb = {
    0x000000,  //  0 black
    0xFFFFFF,  //  1 white
    0x68372B,  //  2 red
    0x70A4B2,  //  3 cyan
    0x6F3D86,  //  4 purple
    0x588D43,  //  5 green
    0x352879,  //  6 blue
    0xB8C76F,  //  7 yellow
    0x6F4F25,  //  8 orange
    0x433900,  //  9 brown
    0x9A6759,  // 10 light red
    0x444444,  // 11 dark grey
    0x6C6C6C,  // 12 grey
    0x9AD284,  // 13 light green
    0x6C5EB5,  // 14 light blue
    0x959595,  // 15 light grey
};

// The Atari's text screen: colour register 2 ($94) behind, its hue at luminance $A for the text.
constexpr std::uint32_t atari_background = 0x1C4EA8;
constexpr std::uint32_t atari_text = 0x78AAFF;

constexpr Palette palette_of(const std::array<std::uint32_t, 16>& rgb) {
  Palette p{};
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = six_bits(rgb[i]);
  return p;
}

constexpr std::uint32_t atari_border = 0x000000;  // colour register 4, $00

// The background at 0, the text at 1-7 and the border's black at 8-15: the screen's cells use 0 and 1,
// and what the player draws over them in the PC's colours (its hints and boxes) shows in three of the
// machine's own.
constexpr std::array<std::uint32_t, 16> atari_rgb() {
  std::array<std::uint32_t, 16> rgb{};
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = i == 0 ? atari_background : i < 8 ? atari_text : atari_border;
  return rgb;
}

}  // namespace

const Palette& c64_palette() {
  static constexpr Palette palette = palette_of(c64_rgb);
  return palette;
}

namespace {

// Until the C64's sets are carried (Debian's outlines rasterised at build time by the font tool), the
// PC's 8x8 glyphs stand in, each screen code drawn as code page 437's nearest: the letters, digits and
// signs as they are, the lines, blocks and suits the graphics have in common, a blank for the rest; the
// reversed half inverted from the first.
struct StandIn {
  explicit StandIn(C64Set set);
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;
  std::array<std::uint8_t, 256 * 8> rows{};
  pc::Font font{8, 256, rows.data(), 0};
};

// Code page 437's glyph for each of the graphics screen codes 0x40-0x7F of the upper case set (0 none).
constexpr std::array<std::uint8_t, 64> c64_graphics_in_cp437 = {
    0xC4, 0x06, 0xB3, 0xC4, 0,    0,    0,    0,    0,    0xBF, 0xC0, 0xD9, 0, 0,    0,    0,
    0,    0x07, 0,    0x03, 0,    0xDA, 0,    0x09, 0x05, 0,    0x04, 0xC5, 0, 0xB3, 0xE3, 0,
    0xFF, 0xDD, 0xDC, 0xC4, 0x5F, 0xB3, 0xB1, 0xB3, 0,    0,    0xB3, 0xC3, 0, 0xC0, 0xBF, 0x5F,
    0xDA, 0xC1, 0xC2, 0xB4, 0xB3, 0xDD, 0xDE, 0xC4, 0xDF, 0xDC, 0,    0,    0, 0xD9, 0,    0,
};

StandIn::StandIn(C64Set set) {
  const pc::Font& pc8 = pc::fonts::cp437_8x8;
  for (int code = 0; code < 128; ++code) {
    int glyph = 0;
    if (code == 0) {
      glyph = '@';
    } else if (code < 0x20) {
      glyph = (set == C64Set::upper_case ? 'A' : 'a') + code - 1;
    } else if (code < 0x40) {
      glyph = code;
    } else if (set == C64Set::lower_case && code > 0x40 && code <= 0x5A) {
      glyph = 'A' + code - 0x41;
    } else if (code == 0x40 || code > 0x5A || set == C64Set::upper_case) {
      glyph = c64_graphics_in_cp437[static_cast<std::size_t>(code - 0x40)];
    }
    const auto from = pc8.glyph(glyph);
    for (std::size_t r = 0; r < 8; ++r) {
      rows[static_cast<std::size_t>(code) * 8 + r] = glyph ? from[r] : 0;
      rows[static_cast<std::size_t>(code + 128) * 8 + r] = static_cast<std::uint8_t>(glyph ? ~from[r] : 0xFF);
    }
  }
}

}  // namespace

const pc::Font& c64_font(C64Set set) {
  static const StandIn upper(C64Set::upper_case);
  static const StandIn lower(C64Set::lower_case);
  return set == C64Set::upper_case ? upper.font : lower.font;
}

const pc::Font& atari_font() {
  static constexpr pc::Font font{8, 256, atari_font_rows, 0};
  return font;
}

const Palette& atari_palette() {
  static constexpr Palette palette = palette_of(atari_rgb());
  return palette;
}

bool shown_in_40_columns(const Piece& piece) {
  return (piece.format == Format::petscii || piece.format == Format::atascii) && piece.width == 40;
}

}  // namespace art
