#include "art/home_machines.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "pc/cp437.h"
#include "pc/fonts.h"
#include "pc/machine_orders.h"

namespace art {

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

// The C64's two character sets, rasterised from Debian's outlines of them by the font tool (pc/fonts.h),
// in the character ROM's order: 128 screen codes, then the same reversed.
const pc::Font& c64_font(C64Set set) {
  return set == C64Set::upper_case ? pc::fonts::c64_upper_8x8 : pc::fonts::c64_lower_8x8;
}

const pc::Font& atari_font() {
  return pc::fonts::atari_8x8;
}

const Palette& atari_palette() {
  static constexpr Palette palette = palette_of(atari_rgb());
  return palette;
}

std::optional<std::array<std::uint8_t, 256>> text_glyphs(const Piece& piece) {
  const char* name = nullptr;
  if (piece.format == Format::atascii) {
    name = "atascii";
  } else if (piece.format == Format::petscii) {
    const pc::Font& lower = c64_font(C64Set::lower_case);
    const bool lower_set = piece.font && piece.font->rows.size() == lower.bytes() &&
                           std::equal(piece.font->rows.begin(), piece.font->rows.end(), lower.rows);
    name = lower_set ? "c64-lower" : "c64-upper";
  }
  if (name == nullptr) return std::nullopt;
  const auto order = pc::code_pages::machine_order(name);
  if (!order) return std::nullopt;
  const auto glyph_of = [&](char32_t c) -> std::optional<std::uint8_t> {
    for (std::size_t g = 0; g < 128; ++g) {
      if (order->characters[g] == c) return static_cast<std::uint8_t>(g);
    }
    return std::nullopt;
  };
  // The box drawings as the lines the home computers have: heavy, single.
  constexpr std::pair<char32_t, char32_t> lines[] = {
      {0x2550, 0x2501}, {0x2500, 0x2501}, {0x2551, 0x2503}, {0x2502, 0x2503},
      {0x2554, 0x250F}, {0x250C, 0x250F}, {0x2557, 0x2513}, {0x2510, 0x2513},
      {0x255A, 0x2517}, {0x2514, 0x2517}, {0x255D, 0x251B}, {0x2518, 0x251B},
  };
  std::array<std::uint8_t, 256> glyphs{};
  const std::uint8_t blank = glyph_of(U' ').value_or(0x20);
  for (std::size_t b = 0; b < 256; ++b) {
    char32_t c = pc::cp437::to_unicode[b];
    for (const auto& [from, to] : lines) {
      if (c == from) c = to;
    }
    auto g = glyph_of(c);
    if (!g && c >= U'a' && c <= U'z') g = glyph_of(c - U'a' + U'A');
    glyphs[b] = g.value_or(blank);
  }
  return glyphs;
}

bool shown_in_40_columns(const Piece& piece) {
  return (piece.format == Format::petscii || piece.format == Format::atascii) && piece.width == 40;
}

}  // namespace art
