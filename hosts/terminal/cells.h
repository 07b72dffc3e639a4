// The terminal as its display sees it: what the terminal can do, its size, and its cells as they are
// shown, in the terminal's own colours. Shared by the display, its colours, its pictures and the host.
#pragma once

#include <cstdint>

#include "pc/video.h"
#include "render/colour.h"

namespace hosts::terminal {

enum class ColourForm {
  direct,   // 38;2;r;g;b and 48;2;r;g;b
  indexed,  // the nearest of colours 16-255 of the 256-colour palette, 38;5;n and 48;5;n
  ansi16,   // the 16 ANSI colours, 30-37 and 90-97, 40-47 and 100-107: each of the PC's 16 text
            // colours as its own, any other colour (a fade's step, a picture's) as the nearest of them
};

enum class ImageForm { symbols, sixels, kitty };

struct Capabilities {
  ColourForm colours = ColourForm::direct;
  ImageForm images = ImageForm::symbols;
  friend bool operator==(const Capabilities&, const Capabilities&) = default;
};

struct Geometry {
  int columns = pc::text_columns;
  int rows = pc::text_rows;
  int cell_width = 0;  // pixels of one cell, 0 when the terminal does not say
  int cell_height = 0;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

// A colour as the terminal is told it: 24-bit, a palette index, one of the 16 ANSI colours, or the
// terminal's own default.
struct TermColour {
  static constexpr std::uint32_t indexed_flag = 1u << 24;
  static constexpr std::uint32_t default_value = 2u << 24;
  static constexpr std::uint32_t ansi_flag = 4u << 24;

  std::uint32_t value = default_value;

  static TermColour rgb(render::Rgb8 c) {
    return {(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b};
  }
  static TermColour index(std::uint8_t n) { return {indexed_flag | n}; }
  static TermColour ansi(std::uint8_t n) { return {ansi_flag | (n & 0x0Fu)}; }
  bool is_default() const { return value == default_value; }
  bool is_indexed() const { return (value & indexed_flag) != 0; }
  bool is_ansi() const { return (value & ansi_flag) != 0; }
  friend bool operator==(const TermColour&, const TermColour&) = default;
};

struct ShownCell {
  static constexpr char32_t unknown = 0xFFFFFFFF;  // a glyph no cell equals: draw it again

  char32_t glyph = U' ';
  TermColour foreground;
  TermColour background;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// The cells and size of mode 0x13 as drawn, by the terminal's cell aspect.
struct PictureArea {
  int columns = 0;
  int rows = 0;
};

}  // namespace hosts::terminal
