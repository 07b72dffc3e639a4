// A plain first menu: the frame around the catalogue window and its title, on black. The decorated
// background and the collection replace it.
#include <string_view>

#include "viewer/viewer.h"

namespace viewer {

namespace {
constexpr std::uint8_t frame_attribute = 0x0B;  // bright cyan on black

// A cell is two bytes, character then attribute: row 12, column 32 is cell 992, so bytes 1984 and
// 1985.
constexpr void put(MenuScreen& s, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  s[static_cast<std::size_t>(row * 80 + column) * 2] = ch;
  s[static_cast<std::size_t>(row * 80 + column) * 2 + 1] = attr;
}

constexpr MenuScreen make_menu_screen() {
  MenuScreen s{};
  for (int i = 0; i < 2000; ++i) put(s, i / 80, i % 80, ' ', 0x07);
  for (int c = 17; c <= 65; ++c) {
    put(s, 12, c, 0xC4, frame_attribute);
    put(s, 20, c, 0xC4, frame_attribute);
  }
  for (int r = 13; r <= 19; ++r) {
    put(s, r, 16, 0xB3, frame_attribute);
    put(s, r, 66, 0xB3, frame_attribute);
    // The 48 characters of a catalogue row fill columns 17 to 64; this grey blank closes the gap
    // before the border at 66.
    put(s, r, 65, ' ', 0x70);
  }
  put(s, 12, 16, 0xDA, frame_attribute);
  put(s, 12, 66, 0xBF, frame_attribute);
  put(s, 20, 16, 0xC0, frame_attribute);
  put(s, 20, 66, 0xD9, frame_attribute);
  // Written after the top border, over its columns 32 to 50; the 0xC4 between words is the
  // border's own line character.
  constexpr std::string_view title = "Press\xC4<ESC>\xC4to\xC4quit";
  for (std::size_t i = 0; i < title.size(); ++i) {
    put(s, 12, 32 + static_cast<int>(i), static_cast<std::uint8_t>(title[i]), 0x0F);
  }
  return s;
}

// Text longer than the entry is cut, and shorter text is padded with blanks.
constexpr CatalogueEntry row_of(std::string_view text) {
  CatalogueEntry e{};
  for (std::size_t i = 0; i < e.size(); ++i) e[i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
  return e;
}
}  // namespace

const MenuScreen menu_screen = make_menu_screen();

const Catalogue catalogue = [] {
  Catalogue c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = row_of("------------------- (empty) --------------------");
  return c;
}();

// Null for each index, so show_entry returns at once and Enter only redraws the menu.
const PieceTable piece_table{};

}  // namespace viewer
