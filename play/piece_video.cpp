// The VGA set up as a piece asks: a fresh text mode, its font (with the second character map of 512
// glyphs), iCE colours and its palette through the DAC.
#include <algorithm>
#include <span>

#include "art/piece_font.h"
#include "common/fonts.h"
#include "common/platform.h"
#include "common/video.h"
#include "play/piece_screen.h"

namespace play {

void set_up_video(const art::Piece& piece) {
  common::set_video_mode(pc::mode_text);
  common::hide_cursor();
  set_up_font(piece);
  if (piece.ice_colours) common::set_blink(false);
  if (piece.palette) set_text_palette(*piece.palette);
}

void set_up_font(const art::Piece& piece) {
  const art::PieceFont shown = art::piece_font(piece);
  if (shown.from == art::PieceFont::From::own) {
    const art::Font& font = *piece.font;
    const auto height = static_cast<std::uint8_t>(font.height);
    const std::span rows(font.rows);
    const std::size_t half = static_cast<std::size_t>(256 * font.height);
    common::load_font(rows.first(std::min(half, rows.size())), height, 0, 0, true);
    if (piece.has_512_glyphs() && rows.size() >= 2 * half) {
      // Attribute bit 3 chooses map 1, the second 256; the foreground keeps the 8 colours of bits 0-2.
      common::load_font(rows.subspan(half, half), height, 0, 1, false);
      common::select_character_maps(0x04);
      for (std::uint8_t i = 8; i < 16; ++i) {
        common::set_palette_register(i, pc::standard_palette_registers[i - 8]);
      }
    }
  } else if (shown.from == art::PieceFont::From::named && shown.font.rows != pc::fonts::cp437_8x16.rows) {
    common::load_font({shown.font.rows, shown.font.bytes()}, static_cast<std::uint8_t>(shown.font.height), 0,
                      0, true);
  } else if (shown.from == art::PieceFont::From::cell_height) {
    // The ROM's fonts, 8x8 and 8x14, through the video BIOS.
    common::load_rom_font(static_cast<std::uint8_t>(shown.font.height), 0, true);
  }
}

void set_text_palette(const art::Palette& palette) {
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const pc::Rgb6 c = palette[i];
    common::port_out(pc::port_dac_write_index, pc::standard_palette_registers[i]);
    common::port_out(pc::port_dac_data, c.r);
    common::port_out(pc::port_dac_data, c.g);
    common::port_out(pc::port_dac_data, c.b);
  }
}

}  // namespace play
