// The font a piece is shown in, decided in one place for every display of it (the player's screen, the
// render tool's picture): the font asked for by name (the render tool's --font), else the file's own,
// else the one SAUCE names, else the PC's font of the cell height the file gives (an XBin's font size),
// else the VGA's 8x16. Names are read by the one table of them (pc/font_names.h), without regard to
// case or the spaces around them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "art/piece.h"
#include "pc/art_terminal.h"
#include "pc/font.h"

namespace art {

struct PieceFont {
  enum class From : std::uint8_t { asked, own, named, cell_height, standard };
  From from = From::standard;
  // The glyphs: the piece's own (its rows live with the piece) or a font the PC carries.
  pc::Font font;
  std::string name;  // the name asked for or SAUCE's, "the file's own", "IBM VGA 8x14" or "IBM VGA"
  // Files with a font of their own were drawn in 8-pixel cells, and XBin's always are; the PC's modes
  // have 9.
  int cell_width = 9;
  std::string note;      // what stands in for the font asked for, or empty
  std::string drawn_in;  // with a note of a name not carried, the font that stands in, in a few words
};

PieceFont piece_font(const Piece& piece, std::string_view asked = {});
// Whether the font is the VGA's own 8x16, which a text mode set loads.
bool is_vgas_own(const pc::Font& font);

// The font an ANSI text shows in its primary slot so far (pc/art_terminal.h), at `height` rows: the
// soft font it chose, or the numbered font it chose where the PC carries it; nullopt for code page
// 437's, and for a font of another height.
std::optional<pc::Font> chosen_font(const pc::ArtTerminal& terminal, int height);

}  // namespace art
