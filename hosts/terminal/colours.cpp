/*
 * Turns the PC's 24-bit colours into what the terminal accepts and writes them as SGR parameters.
 * term_colour picks the search for the form in use, and both searches compare candidates by the
 * same weighted distance. TextTermColours runs that conversion once for each text colour, so that
 * a cell's colour is then found by its packed RGB key.
 */
#include "hosts/terminal/colours.h"

#include <algorithm>
#include <cstdlib>

#include "pc/rendition.h"

namespace hosts::terminal {

namespace {

constexpr const auto& cube_levels = pc::palette_cube_levels;

// The square root is left out because results are only compared; the largest, 9 * 255 * 255 =
// 585225, fits an int.
int eye_distance(render::Rgb8 a, render::Rgb8 b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  // Weighted as the eye weighs the primaries, so that greys stay grey and blues stay dark.
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

}  // namespace

std::uint8_t ansi_of_text_colour(std::size_t i) {
  // Bits 1 and 3 stay while bits 0 and 2 change places: 6 (binary 0110) becomes 3 (0011).
  return static_cast<std::uint8_t>((i & 0x0A) | ((i & 1) << 2) | ((i & 4) >> 2));
}

render::Rgb8 palette_colour(std::uint8_t index) {
  const std::uint32_t c = pc::palette_colour(index);
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c)};
}

std::uint8_t nearest_palette_index(render::Rgb8 c) {
  const auto distance = [c](render::Rgb8 p) { return eye_distance(c, p); };
  // The nearest cube level on each axis, then the nearest grey: one of the two is the best.
  const auto level = [](std::uint8_t v) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < cube_levels.size(); ++i) {
      if (std::abs(cube_levels[i] - v) < std::abs(cube_levels[best] - v)) best = i;
    }
    return static_cast<int>(best);
  };
  // The distance is a sum of one term per axis, so the best level on each axis gives the best cube
  // colour. Levels of 5 throughout give 16 + 180 + 30 + 5 = 231, just below the greys.
  const auto cube = static_cast<std::uint8_t>(16 + 36 * level(c.r) + 6 * level(c.g) + level(c.b));
  std::uint8_t best = cube;
  int best_distance = distance(palette_colour(cube));
  for (int g = 232; g < 256; ++g) {
    const int d = distance(palette_colour(static_cast<std::uint8_t>(g)));
    // Strictly less, so a grey as near as the cube colour does not replace it.
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<std::uint8_t>(g);
    }
  }
  return best;
}

std::uint8_t nearest_ansi_colour(render::Rgb8 c) {
  const auto& standard = render::standard_text_colours();
  std::size_t best = 0;
  for (std::size_t i = 1; i < standard.size(); ++i) {
    if (eye_distance(c, standard[i]) < eye_distance(c, standard[best])) best = i;
  }
  // The search runs in the PC's order, so the winner is renumbered for ANSI.
  return ansi_of_text_colour(best);
}

TermColour term_colour(render::Rgb8 c, ColourForm form) {
  switch (form) {
    case ColourForm::direct:
      return TermColour::rgb(c);
    case ColourForm::indexed:
      return TermColour::index(nearest_palette_index(c));
    case ColourForm::ansi16:
      return TermColour::ansi(nearest_ansi_colour(c));
  }
  return TermColour::rgb(c);
}

TextTermColours::TextTermColours(const pc::Machine& machine, ColourForm form) : form_(form) {
  const render::TextColours colours = render::text_colours(machine);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Text colours that are equal share a key and also a result, so the lookup may stop at the
    // first match.
    keys_[i] = key(colours[i]);
    term_[i] = term_colour(colours[i], form);
  }
}

void append_sgr_colour(std::string& out, TermColour c, int base) {
  if (c.is_default()) {
    // 39 or 49, the terminal's own default.
    out += std::to_string(base + 1);
  } else if (c.is_ansi()) {
    const int n = static_cast<int>(c.value & 0x0F);
    // With base 38, colour 1 gives 31 and colour 9 gives 91.
    out += std::to_string(n < 8 ? base - 8 + n : base + 52 + n - 8);  // 30-37, 90-97; 40-47, 100-107
  } else if (c.is_indexed()) {
    out += std::to_string(base);
    out += ";5;";
    out += std::to_string(c.value & 0xFF);
  } else {
    out += std::to_string(base);
    out += ";2;";
    out += std::to_string((c.value >> 16) & 0xFF);
    out += ';';
    out += std::to_string((c.value >> 8) & 0xFF);
    out += ';';
    out += std::to_string(c.value & 0xFF);
  }
}

}  // namespace hosts::terminal
