#include "art/piece_font.h"

#include "pc/font_names.h"
#include "pc/font_numbers.h"
#include "pc/fonts.h"

namespace art {

namespace {
PieceFont named(PieceFont::From from, std::string_view name) {
  pc::NamedFont n = pc::font_named(name);
  return {from, *n.font, std::string(name), n.cell_width, std::move(n.stand_in), std::move(n.drawn_in)};
}
}  // namespace

namespace {
PieceFont chosen(const Piece& piece, std::string_view asked) {
  if (!asked.empty()) return named(PieceFont::From::asked, asked);
  if (piece.font) {
    return {PieceFont::From::own,
            pc::Font{piece.font->height, piece.font->glyph_count, piece.font->rows.data(), 0},
            "the file's own",
            8,
            {},
            {}};
  }
  if (!piece.font_name.empty()) return named(PieceFont::From::named, piece.font_name);
  std::string note;
  if (piece.cell_height != 16) {
    if (const pc::Font* f = pc::fonts::find(437, piece.cell_height)) {
      return {PieceFont::From::cell_height, *f, "IBM VGA 8x" + std::to_string(piece.cell_height), 8, {}, {}};
    }
    note = "no font of " + std::to_string(piece.cell_height) + " rows: drawn in the VGA's 8x16";
  }
  return {PieceFont::From::standard, pc::fonts::cp437_8x16, "IBM VGA", 9, std::move(note), {}};
}
}  // namespace

bool is_vgas_own(const pc::Font& font) {
  return font.rows == pc::fonts::cp437_8x16.rows;
}

std::optional<pc::Font> chosen_font(const pc::ArtTerminal& terminal, int height) {
  const int number = terminal.fonts[0];
  if (const pc::SoftFont* soft = terminal.soft_font(number)) {
    if (soft->height != height) return std::nullopt;
    return pc::Font{soft->height, 256, soft->rows.data(), 0};
  }
  const pc::Font* carried = number == 0 ? nullptr : pc::font_numbered(number, height);
  if (carried == nullptr) return std::nullopt;
  return *carried;
}

PieceFont piece_font(const Piece& piece, std::string_view asked) {
  PieceFont f = chosen(piece, asked);
  // XBin's cells are 8 pixels wide, with its own font or the PC's: the format has no other width.
  if (piece.format == Format::xbin) f.cell_width = 8;
  return f;
}

}  // namespace art
