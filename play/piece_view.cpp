// The screen over a piece: the rows of it in view, where the hints go, and the piece's cells as the
// text mode shows them.
#include <algorithm>

#include "common/art_console.h"
#include "common/platform.h"
#include "play/piece_screen.h"

namespace play {

std::uint8_t shown_attribute(std::uint8_t attribute, std::uint32_t foreground, std::uint32_t background,
                             bool ice) {
  if (foreground != pc::from_attribute) {
    attribute = static_cast<std::uint8_t>((attribute & 0xF0) | pc::nearest_text_colour(foreground, 16));
  }
  if (background != pc::from_attribute) {
    const std::uint8_t bg = pc::nearest_text_colour(background, ice ? 16 : 8);
    attribute = static_cast<std::uint8_t>((attribute & (ice ? 0x0F : 0x8F)) | bg << 4);
  }
  return attribute;
}

View view_for(int piece_height, bool hints) {
  View v;
  v.screen_rows = common::screen_rows();
  v.columns = common::screen_columns();
  v.hints = hints && piece_height < v.screen_rows;
  v.rows = v.hints ? v.screen_rows - 1 : v.screen_rows;
  return v;
}

void keep_in_piece(View& v, int width, int height) {
  v.top = std::clamp(v.top, 0, std::max(0, height - v.rows));
  v.left = std::clamp(v.left, 0, std::max(0, width - v.columns));
}

Shown shown_piece(const art::Piece& piece) {
  Shown s{piece, {}};
  s.attributes.reserve(piece.cells.size());
  for (std::size_t i = 0; i < piece.cells.size(); ++i) {
    const art::CellColours c = piece.colours.empty() ? art::CellColours{} : piece.colours[i];
    s.attributes.push_back(
        shown_attribute(piece.cells[i].attribute, c.foreground, c.background, piece.ice_colours));
  }
  return s;
}

void draw_piece(const View& v, const Shown& s) {
  const int width = s.piece.width;
  draw_view(v, width, s.piece.height, [&](int row, int column) {
    const std::size_t i =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
    return std::pair{s.piece.cells[i].glyph, s.attributes[i]};
  });
}

}  // namespace play
