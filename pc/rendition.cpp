#include "pc/rendition.h"

namespace pc {

namespace {
// ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white) to the PC's attribute
// colour numbers (black, blue, green, cyan, red, magenta, brown, grey).
constexpr std::uint8_t ansi_to_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t bright_bit = 0x08;
constexpr std::uint8_t blink_bit = 0x80;

void set_foreground(Pen& pen, std::uint8_t colour) {  // colour 0-15, the bright bit with it
  pen.attribute = static_cast<std::uint8_t>((pen.attribute & 0xF0) | colour);
}

void set_background(Pen& pen, std::uint8_t colour) {  // colour 0-7
  pen.attribute = static_cast<std::uint8_t>((pen.attribute & 0x8F) | colour << 4);
}
}  // namespace

void select_graphic_rendition(Pen& pen, const CsiSequence& seq) {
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
        break;
      case 8:  // concealed: foreground as background
        pen.attribute = static_cast<std::uint8_t>((pen.attribute & ~0x07) | bg);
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
