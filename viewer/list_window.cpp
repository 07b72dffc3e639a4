// The catalogue window: seven rows of the catalogue in red on grey, a white-on-black bar on one of
// them, moved by Up and Down. The list goes through the video BIOS, the bar straight into video memory.
#include "common/platform.h"
#include "viewer/viewer.h"

namespace viewer {

void write_entry(const CatalogueEntry& entry) {
  const auto [row, first_column] = common::cursor_position();
  std::uint8_t column = first_column;
  for (const std::uint8_t character : entry) {
    common::write_char_attr(character, draw_attribute);
    common::set_cursor_position(row, ++column);
  }
}

void draw_list() {
  for (std::uint16_t r = 0; r < visible_rows; ++r) {
    common::set_cursor_position(static_cast<std::uint8_t>(first_list_row + r), entry_column);
    write_entry(catalogue[list_window.top + r]);
  }
}

void paint_highlight() {
  for (int column = bar_first_column; column <= bar_last_column; ++column) {
    common::poke(pc::segment_text, pc::cell_offset(list_window.highlight_row, column) + 1, draw_attribute);
  }
}

namespace {
void redraw_with_bar() {
  draw_attribute = list_attribute;
  draw_list();
  draw_attribute = bar_attribute;
  paint_highlight();
}
}  // namespace

void move_up() {
  if (list_window.cursor > 0) {
    draw_attribute = list_attribute;
    draw_list();
    --list_window.cursor;
    --list_window.highlight_row;
    draw_attribute = bar_attribute;
    paint_highlight();
  } else if (list_window.top > 0) {
    --list_window.top;
    redraw_with_bar();
  }
}

void move_down() {
  if (list_window.cursor < visible_rows - 1) {
    ++list_window.cursor;
    ++list_window.highlight_row;
    redraw_with_bar();
  } else if (list_window.top < largest_top) {
    ++list_window.top;
    redraw_with_bar();
  }
}

}  // namespace viewer
