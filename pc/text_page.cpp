#include "pc/text_page.h"

#include <algorithm>
#include <cstring>

namespace pc {

void clear_text_page(Video& video, std::uint8_t attribute) {
  put_blanks(video.text_page.data(), video.text_bytes() / 2, attribute);
}

void scroll_text_page_up(Video& video, std::uint8_t attribute) {
  const std::size_t page = video.text_bytes();
  const std::size_t row_bytes = std::size_t{video.columns} * 2;
  std::memmove(video.text_page.data(), video.text_page.data() + row_bytes, page - row_bytes);
  put_blanks(video.text_page.data() + page - row_bytes, video.columns, attribute);
}

void TextPage::set_cursor(Position at) {
  video_.cursor.row = static_cast<std::uint8_t>(at.row);
  video_.cursor.column = static_cast<std::uint8_t>(at.column);
}

void TextPage::draw(Position at, std::span<const std::uint8_t> glyphs, const Pen& pen) {
  put_cells(&video_.text_page[video_.cell_at(at.row, at.column)], glyphs, pen.attribute);
}

void TextPage::erase_to_end_of_row(Position at, const Pen& pen) {
  put_blanks(&video_.text_page[video_.cell_at(at.row, at.column)],
             static_cast<std::size_t>(video_.columns - at.column), pen.attribute);
}

void TextPage::clear(const Pen& pen) {
  clear_text_page(video_, pen.attribute);
}

void TextPage::scroll_up(const Pen& pen) {
  scroll_text_page_up(video_, pen.attribute);
}

}  // namespace pc
