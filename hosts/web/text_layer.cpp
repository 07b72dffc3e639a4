#include "hosts/web/text_layer.h"

#include "hosts/glyph_names.h"
#include "pc/utf8.h"
#include "pc/video.h"

namespace hosts::web {

namespace {

// The bytes whose glyph is empty: NUL, space and the non-breaking space.
bool blank(std::uint8_t character) {
  return character == 0x00 || character == 0x20 || character == 0xFF;
}

std::uint8_t character_at(const pc::Video& video, int row, int column) {
  return video.text_page[video.cell_at(row, column)];
}

// Appends the glyphs of a row's cells from `first` to `last`, without the blanks at the end, and at
// the start too unless `leading` keeps them.
void append_cells(std::string& out, const pc::Video& video, const hosts::GlyphNames& names, int row,
                  int first, int last, bool leading) {
  while (first <= last && blank(character_at(video, row, last))) --last;
  while (!leading && first <= last && blank(character_at(video, row, first))) ++first;
  for (int column = first; column <= last; ++column)
    pc::utf8::append(out, names[character_at(video, row, column)].character);
}

bool is_bar_row(const pc::Video& video, const Bar& bar, int row) {
  for (int column = bar.first_column; column <= bar.last_column; ++column) {
    if (video.text_page[video.cell_at(row, column) + 1] != bar.attribute) return false;
  }
  return true;
}

}  // namespace

TextLayer text_layer(const pc::Machine& machine, const std::optional<Bar>& bar, hosts::GlyphNamer* namer) {
  TextLayer layer;
  const pc::Video& video = machine.video();
  if (video.mode != pc::mode_text && video.mode != pc::mode_text_40) return layer;
  // The glyphs as the characters their shapes are, whatever font the text mode shows.
  hosts::GlyphNamer own;
  const hosts::GlyphNames& names = (namer != nullptr ? *namer : own).names(machine.text_font());

  std::size_t kept = 0;  // the text up to the last row with anything on it
  layer.rows = video.rows;
  for (int row = 0; row < video.rows; ++row) {
    const std::size_t start = layer.text.size();
    append_cells(layer.text, video, names, row, 0, video.columns - 1, true);
    const bool empty = layer.text.size() == start;
    layer.text += '\n';
    if (!empty) kept = layer.text.size();
  }
  layer.text.resize(kept);

  if (bar) {
    for (int row = bar->first_row; row <= bar->last_row; ++row) {
      if (is_bar_row(video, *bar, row)) {
        layer.highlighted_row = row;
        append_cells(layer.highlighted, video, names, row, bar->first_column, bar->last_column, false);
        break;
      }
    }
  }
  return layer;
}

}  // namespace hosts::web
