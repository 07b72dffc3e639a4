// The terminal's colours: each colour the PC shows turned into the form the terminal takes (24-bit, the
// nearest of the 256-colour palette, or the nearest of the 16 ANSI colours), and written as SGR
// parameters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "hosts/terminal/cells.h"
#include "pc/machine.h"
#include "render/colour.h"

namespace hosts::terminal {

// The ANSI colour of the PC's text colour `i`: the PC counts blue as 1 and red as 4, ANSI the other way
// round, so the same swap also gives the text colour of an ANSI colour.
std::uint8_t ansi_of_text_colour(std::size_t i);
// The 256-colour palette's colours 16-255 as terminals set them by default: a 6x6x6 cube and 24 greys.
render::Rgb8 palette_colour(std::uint8_t index);
// The index among 16-255 nearest to `c` (the first 16 are left out: every terminal has its own).
std::uint8_t nearest_palette_index(render::Rgb8 c);
// The ANSI colour (0-7 normal, 8-15 bright, in ANSI order: red is 1, blue 4) nearest to `c` among
// the PC's 16 text colours as they are by default; each of those is its own.
std::uint8_t nearest_ansi_colour(render::Rgb8 c);
TermColour term_colour(render::Rgb8 c, ColourForm form);

// The terminal colours of the 16 text colours as the DAC has them now: the nearest palette index is
// worked out once a frame, not twice a cell.
class TextTermColours {
 public:
  TextTermColours(const pc::Machine& machine, ColourForm form);
  TermColour operator()(render::Rgb8 c) const {
    if (form_ == ColourForm::direct) return TermColour::rgb(c);
    const std::uint32_t k = key(c);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == k) return term_[i];
    }
    return other(c);
  }

 private:
  // A colour none of the 16 has: never one of a text cell's, so kept out of the loop's way.
  [[gnu::noinline]] TermColour other(render::Rgb8 c) const { return term_colour(c, form_); }

  static std::uint32_t key(render::Rgb8 c) { return TermColour::rgb(c).value; }

  ColourForm form_;
  std::array<std::uint32_t, 16> keys_{};
  std::array<TermColour, 16> term_{};
};

// Appends the SGR parameters that set one colour; `base` is 38 (foreground) or 48 (background).
void append_sgr_colour(std::string& out, TermColour c, int base);

}  // namespace hosts::terminal
