// The colours the console draws in (its pen) and how SGR and the 24-bit forms change them.
//
// The attribute byte is the PC's: foreground in bits 0-3 (bit 3 the bright bit), background in bits 4-6,
// bit 7 blink. Whether bit 7 blinks or brightens the background is the displayer's choice, never the
// console's: SGR 5 sets it either way.
//
// In art-file mode a side's colour can also be exact, as modern ANSI editors write it:
//   ESC[38;2;R;G;Bm / ESC[48;2;R;G;Bm   foreground / background 0xRRGGBB
//   ESC[38;5;Nm / ESC[48;5;Nm           the 256-colour palette: 0-15 the 16 colours' own, exact (the
//                                        PC's standard colours in the ANSI order), the attribute given
//                                        the colour without its bright bit and leaving the blink bit
//                                        alone, as every 256-colour terminal draws them; 16-231 the
//                                        6x6x6 cube and 232-255 the greys, exact. (Read by DOS's rules,
//                                        0-7 are SGR 30-37 / 40-47 and 8-15 the same with the bright
//                                        bit, bit 3 / bit 7, which stays set for the colours after.)
//   ESC[1;R;G;Bt / ESC[0;R;G;Bt          foreground / background 0xRRGGBB
// An exact colour is kept beside an attribute that holds its nearest PC colour, so that a display of 16
// colours still shows something close: the nearest of the 16 for a foreground, of the 8 of bits 4-6 for
// a background (bit 7 stays as SGR 5 left it, so no cell starts blinking that the text did not ask to).
// A component or index above 255, or a form cut short, is ignored with the parameters it took; a form
// other than 2 and 5 takes its number only. SGR 0, and a colour from the attribute (30-37, 39, 40-47,
// 49), give that side back to the attribute; 7 swaps the exact colours as it swaps the attribute's, 8
// gives the foreground the background's; 1 sets the attribute's bright bit and leaves an exact colour
// as it is. In the programs' mode these forms are not known: each of their parameters means what it
// means alone (38;5;1 is blink and bright), as the DOS driver always read them. The forms with colons
// (38:2:R:G:B) are outside the parser's grammar, and dropped whole in either mode.
#pragma once

#include <array>
#include <cstdint>

#include "pc/ansi_parser.h"

namespace pc {

inline constexpr std::uint8_t default_attribute = 0x07;

// ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white) to the PC's attribute
// colour numbers (black, blue, green, cyan, red, magenta, brown, grey).
inline constexpr std::array<std::uint8_t, 8> ansi_to_pc = {0, 4, 2, 6, 1, 5, 3, 7};
// ANSI colour 0-15 (8-15 the bright eight, as the 256-colour palette and OSC 4 number them) as the
// PC's attribute colour 0-15.
constexpr std::uint8_t pc_colour_of_ansi(std::uint8_t ansi) {
  return static_cast<std::uint8_t>(ansi_to_pc[ansi % 8] | (ansi >= 8 ? 0x08 : 0));
}

// A side of a pen (or of a cell of a canvas) whose colour is the attribute's, not an exact one: above
// every 0xRRGGBB.
inline constexpr std::uint32_t from_attribute = 0xFFFFFFFF;

struct Pen {
  std::uint8_t attribute = default_attribute;
  std::uint32_t foreground = from_attribute;  // 0xRRGGBB, or from_attribute
  std::uint32_t background = from_attribute;

  bool exact() const { return foreground != from_attribute || background != from_attribute; }
  friend bool operator==(const Pen&, const Pen&) = default;
};

// What the console understands: the DOS driver's sequences alone (the programs' mode); those and the
// exact colours, by DOS's rules (art files as the DOS driver would have drawn them, on request); or the
// art-file mode of the scene's editors and BBS terminals (pc/console.h).
enum class ConsoleMode : std::uint8_t { dos, art_file_dos, art_file };
constexpr bool has_exact_colours(ConsoleMode mode) {
  return mode != ConsoleMode::dos;
}

// SGR, every parameter in order (pc/console.h lists them), with the 24-bit forms in art-file mode.
void select_graphic_rendition(Pen& pen, const CsiSequence& seq, ConsoleMode mode);
// The "t" pair, ESC[0;R;G;Bt and ESC[1;R;G;Bt; any other "t" sequence is ignored.
void select_exact_colour(Pen& pen, const CsiSequence& seq);

// The levels of the 6x6x6 cube of the 256-colour palette (entries 16-231), each component's.
inline constexpr std::array<std::uint8_t, 6> palette_cube_levels = {0, 95, 135, 175, 215, 255};
// Entry 16-255 of the 256-colour palette as terminals define it, 0xRRGGBB: the cube of
// palette_cube_levels, then grey n at 8 + 10 * (n - 232). Entries 0-15 (each terminal's own) give black.
std::uint32_t palette_colour(std::uint8_t index);
// The PC colour nearest 0xRRGGBB among the first `count` (16, or the 8 a background holds), as the
// colours stand after a mode 0x03 set; by the squared distance in RGB, the lower number on a tie.
std::uint8_t nearest_text_colour(std::uint32_t rgb, int count);

}  // namespace pc
