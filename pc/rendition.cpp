#include "pc/rendition.h"

#include <array>
#include <utility>

#include "pc/machine.h"

namespace pc {

namespace {
constexpr std::uint8_t bright_bit = 0x08;
constexpr std::uint8_t blink_bit = 0x80;
constexpr std::uint16_t component_max = 0xFF;

// The parameters that pick a colour after 38 and 48.
constexpr std::uint16_t palette_form = 5;
constexpr std::uint16_t rgb_form = 2;

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r << 16 | g << 8 | b;
}

void set_foreground(Pen& pen, std::uint8_t colour) {  // colour 0-15
  pen.attribute = static_cast<std::uint8_t>((pen.attribute & 0xF0) | colour);
  pen.foreground = from_attribute;
}

void set_background(Pen& pen, std::uint8_t colour) {  // colour 0-7
  pen.attribute = static_cast<std::uint8_t>((pen.attribute & 0x8F) | colour << 4);
  pen.background = from_attribute;
}

void set_exact(Pen& pen, bool foreground, std::uint32_t colour) {
  if (foreground) {
    set_foreground(pen, nearest_text_colour(colour, 16));
    pen.foreground = colour;
  } else {
    set_background(pen, nearest_text_colour(colour, 8));
    pen.background = colour;
  }
}

// 38;5;N and 48;5;N.
void set_palette_entry(Pen& pen, bool foreground, std::uint8_t n, ConsoleMode mode) {
  if (n >= 16) {
    set_exact(pen, foreground, palette_colour(n));
    return;
  }
  const std::uint8_t colour = ansi_to_pc[n % 8];
  const bool bright = n >= 8;
  if (mode == ConsoleMode::art_file) {
    const Rgb6 c = standard_text_colour(pc_colour_of_ansi(n));
    const std::uint32_t exact = rgb(widen_component(c.r), widen_component(c.g), widen_component(c.b));
    if (foreground) {
      set_foreground(pen, colour);
      pen.foreground = exact;
    } else {
      set_background(pen, colour);
      pen.background = exact;
    }
    return;
  }
  if (foreground) {
    set_foreground(pen, static_cast<std::uint8_t>((pen.attribute & bright_bit) | colour));
    if (bright) pen.attribute |= bright_bit;
  } else {
    set_background(pen, colour);
    if (bright) pen.attribute |= blink_bit;
  }
}

// The colour that follows 38 or 48 at parameter `at`; returns how many parameters it took.
std::size_t extended_colour(Pen& pen, bool foreground, const CsiSequence& seq, std::size_t at,
                            ConsoleMode mode) {
  const std::size_t left = seq.count > at ? seq.count - at : 0;
  if (left == 0) return 0;
  const auto& p = seq.params;
  if (p[at] == palette_form) {
    if (left < 2) return left;
    if (p[at + 1] <= component_max)
      set_palette_entry(pen, foreground, static_cast<std::uint8_t>(p[at + 1]), mode);
    return 2;
  }
  if (p[at] == rgb_form) {
    if (left < 4) return left;
    if (p[at + 1] <= component_max && p[at + 2] <= component_max && p[at + 3] <= component_max) {
      set_exact(pen, foreground, rgb(p[at + 1], p[at + 2], p[at + 3]));
    }
    return 4;
  }
  return 1;  // a form not known: only its number is taken
}
}  // namespace

std::uint32_t palette_colour(std::uint8_t index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return rgb(grey, grey, grey);
  }
  const auto cube = static_cast<std::size_t>(index < 16 ? 0 : index - 16);
  const auto& levels = palette_cube_levels;
  return rgb(levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]);
}

std::uint8_t nearest_text_colour(std::uint32_t colour, int count) {
  // Compared on one scale without widening either side: an 8-bit component times 63 against a 6-bit
  // one times 255.
  static const std::array<Rgb6, 16> standard = [] {
    std::array<Rgb6, 16> c;
    for (std::uint8_t i = 0; i < c.size(); ++i) c[i] = standard_text_colour(i);
    return c;
  }();
  const auto off = [](std::uint32_t eight, std::uint8_t six) {
    const std::int64_t d = std::int64_t{eight} * 63 - std::int64_t{six} * 255;
    return d * d;
  };
  std::uint8_t best = 0;
  std::int64_t best_distance = INT64_MAX;
  for (int i = 0; i < count && i < 16; ++i) {
    const Rgb6& c = standard[static_cast<std::size_t>(i)];
    const std::int64_t d =
        off(colour >> 16 & 0xFF, c.r) + off(colour >> 8 & 0xFF, c.g) + off(colour & 0xFF, c.b);
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

void select_exact_colour(Pen& pen, const CsiSequence& seq) {
  const auto& p = seq.params;
  if (seq.count != 4 || p[0] > 1) return;
  if (p[1] > component_max || p[2] > component_max || p[3] > component_max) return;
  set_exact(pen, p[0] == 1, rgb(p[1], p[2], p[3]));
}

void select_graphic_rendition(Pen& pen, const CsiSequence& seq, ConsoleMode mode) {
  if (seq.count == 0) {
    pen = Pen{};
    return;
  }
  for (std::size_t i = 0; i < seq.count; ++i) {
    const std::uint16_t p = seq.params[i];
    const std::uint8_t fg = pen.attribute & 0x07;
    const std::uint8_t bg = (pen.attribute >> 4) & 0x07;
    switch (p) {
      case 0:  // default rendition
        pen = Pen{};
        break;
      case 1:  // bold: the bright bit
        pen.attribute |= bright_bit;
        break;
      case 5:  // slow blink: the blink bit
        pen.attribute |= blink_bit;
        break;
      case 7:  // negative image
        pen.attribute = static_cast<std::uint8_t>((pen.attribute & (blink_bit | bright_bit)) | fg << 4 | bg);
        std::swap(pen.foreground, pen.background);
        break;
      case 8:  // concealed: foreground as background
        pen.attribute = static_cast<std::uint8_t>((pen.attribute & ~0x07) | bg);
        pen.foreground = pen.background;
        break;
      case 38:  // foreground colour, exact or from the palette
      case 48:  // background colour, exact or from the palette
        if (has_exact_colours(mode)) i += extended_colour(pen, p == 38, seq, i + 1, mode);
        break;
      case 39:  // default foreground
        set_foreground(pen, static_cast<std::uint8_t>((pen.attribute & bright_bit) | 7));
        break;
      case 49:  // default background
        set_background(pen, 0);
        break;
      default:
        if (p >= 30 && p <= 37) {  // foreground colour
          set_foreground(pen, static_cast<std::uint8_t>((pen.attribute & bright_bit) | ansi_to_pc[p - 30]));
        } else if (p >= 40 && p <= 47) {  // background colour
          set_background(pen, ansi_to_pc[p - 40]);
        }
        break;  // any other attribute: ignored
    }
  }
}

}  // namespace pc
