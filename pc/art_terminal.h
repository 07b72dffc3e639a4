// What the art-file mode keeps of a text beyond its cells: what the BBS terminals' sequences set for the
// whole screen rather than for a cell (the palette, the fonts, the line speed, the bright and blink
// modes), and the music the text carries. The console fills it as the text arrives; a reader gives it to
// the piece, and a viewer showing the text as it arrives looks at it after each write (each change is
// counted, so that it can tell what moved).
//
//   OSC 4;n;colour... ST          palette entry n (0-15, in the ANSI order of SGR 30-37, 8-15 bright)
//                                 becomes colour: rgb:R/G/B with 1 to 4 hex digits a component, or #RRGGBB;
//                                 entries 16-255 are the 256-colour palette's, which the cells' exact
//                                 colours already hold, and are left as they are
//   OSC 104[;n...] ST             entries n back to the standard colours; none given, all of them
//   CSI Ps1 ; Ps2 SP D            font slot Ps1 (0 the primary, 1 the bright, 2 the blink, 3 both) shows
//                                 font number Ps2 (0 code page 437; pc/font_numbers.h)
//   DCS CTerm:Font:n:BASE64 ST    a soft font into slot n (the numbers from 43 on): 256 glyphs of 8, 14
//                                 or 16 rows (2048, 3584 or 4096 bytes)
//   CSI Ps1 ; Ps2 * r             the line speed: Ps2 0 or none unlimited, 1-11 300, 600, 1200, 2400,
//                                 4800, 9600, 19200, 38400, 57600, 76800, 115200 bps; Ps1 other than
//                                 none, 0 or 1 leaves it
//   CSI ? 33 h / l                blink bit as a bright background (iCE colours) / as blink
//   CSI ? 31 h / l, ? 34 h / l    bright / blinking cells shown in font slot 1 / 2
//   CSI | ... SO, CSI M ... SO    ANSI music: kept as text for the speaker, never drawn
//   DCS P1;P2;P3 q ... ST         a sixel picture (pc/sixel.h), drawn at the cursor (Picture below)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pc {

inline constexpr int font_slot_count = 4;
inline constexpr int first_soft_font = 43;

struct SoftFont {
  int number = 0;  // the slot it was loaded into, the number CSI SP D selects it by
  int height = 16;
  std::vector<std::uint8_t> rows;  // 256 * height bytes
};

// A picture the text drew in sixels (DCS ... q ... ST), where its top-left pixel is: the canvas cell
// the cursor was in when it came, its pixels from that cell's top-left corner at the screen's own pixel
// size (one sixel pixel a screen pixel, as the terminals draw them), so that it covers as many cells as
// the cell grid's size makes of it. Pixels the picture leaves as they were are `clear`.
//
// The cells are picture_cell_width pixels wide and as high as the text's font (16 unless the reader or
// the text's own font says otherwise): the BBS terminals drew sixels on a screen of 8-pixel cells, 640
// pixels for 80 columns, and the player shows such pieces in 8-pixel cells, so that a picture covers the
// cells its author saw it cover. A picture is drawn as its data arrives: while its string is open, the
// last picture grows (wider in steps, with clear columns at its right until it ends) and each write that
// drew in it is a picture change. Text drawn later over a picture's cells (a glyph, a blank, an erasure)
// clears the picture's pixels in those cells, as the terminals draw the text in place of the picture
// there; rows and cells that move (IL, DL, ICH, DCH, a region's scroll) leave the pictures where they were.
//
// The caps: a piece's pictures together hold at most max_picture_pixels pixels (32 MiB, 32 pictures of a
// whole 640x400 screen), and there are at most max_pictures of them: the part of a picture past the
// pixels is cut (its lower bands dropped), later pictures are left out, each with a note.
inline constexpr int picture_cell_width = 8;
inline constexpr std::size_t max_picture_pixels = std::size_t{8} << 20;
inline constexpr std::size_t max_pictures = 4096;

struct Picture {
  static constexpr std::uint32_t clear = 0xFF000000;
  int row = 0;
  int column = 0;
  int width = 0;                      // pixels
  int height = 0;                     // pixels
  std::vector<std::uint32_t> pixels;  // width * height, row by row, 0xRRGGBB or clear

  // Whether the pixels are as many as the size says.
  bool whole() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
};

struct ArtTerminal {
  // The 16 attribute colours in the PC's order (blue 1, red 4) as 0xRRGGBB; nullopt where an entry is
  // the standard colour.
  std::array<std::optional<std::uint32_t>, 16> palette{};
  std::uint32_t palette_changes = 0;

  // The line speed in bits a second, 0 unlimited; nullopt while the text has not said one.
  std::optional<std::uint32_t> line_speed;
  std::uint32_t speed_changes = 0;

  // The font number each slot shows, and the soft fonts loaded.
  std::array<int, font_slot_count> fonts{};
  std::vector<SoftFont> soft_fonts;
  std::uint32_t font_changes = 0;

  bool ice_colours = false;  // CSI ? 33 h
  bool ice_said = false;     // CSI ? 33 h or l came
  bool bright_font = false;  // CSI ? 31 h
  bool blink_font = false;   // CSI ? 34 h

  // The sixel pictures, in the order they came.
  std::vector<Picture> pictures;
  std::uint32_t picture_changes = 0;

  // Each music string, its text as it came: where the PC's speaker would play it.
  std::vector<std::string> music;

  // What could not be kept, one sentence each.
  std::vector<std::string> notes;

  // The soft font loaded as `number`, or nullptr.
  const SoftFont* soft_font(int number) const;
};

// A string's body acted on (OSC palette changes, the DCS soft font); any other string is dropped.
void take_osc(ArtTerminal& terminal, std::span<const std::uint8_t> body);
void take_dcs(ArtTerminal& terminal, std::span<const std::uint8_t> body);

// The speed of CSI *r's second parameter, or nullopt for one out of the table.
std::optional<std::uint32_t> line_speed_of(std::uint16_t code);

}  // namespace pc
