// The VGA set up as a piece asks: a fresh text mode, its font (with the second character map of 512
// glyphs), iCE colours and its palette through the DAC. A home computer's screen of 40 columns gets
// mode 0x01 with its 8x8 font in 8-dot cells, each scan line doubled, so that its 25 rows fill the screen
// as its own 320x200 did and the graphics characters meet across the cells (a ninth dot would part them).
#include <algorithm>
#include <span>

#include "art/home_machines.h"
#include "art/piece_font.h"
#include "common/fonts.h"
#include "common/platform.h"
#include "common/video.h"
#include "play/piece_screen.h"

namespace play {

namespace {

// One of the VGA's indexed registers, its other bits kept.
void set_register_bits(std::uint16_t index_port, std::uint8_t index, std::uint8_t bits) {
  common::port_out(index_port, index);
  const auto data_port = static_cast<std::uint16_t>(index_port + 1);
  common::port_out(data_port, common::port_in(data_port) | bits);
}

}  // namespace

void set_up_video(const art::Piece& piece) {
  const bool forty = art::shown_in_40_columns(piece);
  common::set_video_mode(forty ? pc::mode_text_40 : pc::mode_text);
  set_up_font(piece);
  if (forty && art::piece_font(piece).font.height == 8) {
    set_register_bits(pc::port_sequencer_index, pc::sequencer_clocking_mode, pc::clocking_8_dots);
    set_register_bits(pc::port_crtc_index, pc::crtc_maximum_scan_line, pc::scan_doubling);
  }
  // After the font: loading one sets the cursor of its height, as the BIOS does.
  common::hide_cursor();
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

const art::Palette& standard_text_palette() {
  static const art::Palette palette = [] {
    art::Palette p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = pc::standard_text_colour(static_cast<std::uint8_t>(i));
    return p;
  }();
  return palette;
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
