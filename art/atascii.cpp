// ATASCII: the bytes an Atari sends to a BBS's caller's screen, 40 columns and 24 rows in the text
// screen's two colours. Every byte is a glyph of the font (which follows ATASCII's order) but the screen
// editor's codes; bit 7 shows the glyph inverted. ESC before a code draws the code's glyph instead.
// The left margin is the first column, as terminal programs set it (the editor's own starts at 2).
#include <bitset>

#include "art/home_machines.h"
#include "art/home_screen.h"
#include "art/readers.h"
#include "art/reading.h"

namespace art {

namespace {

constexpr int screen_rows = 24;
constexpr std::uint8_t text_attribute = 0x01;  // the text's colour on the background's (palette 1 on 0)
constexpr int tab_every = 8;                   // the stops the editor starts with

constexpr std::uint8_t ata_escape = 0x1B;
constexpr std::uint8_t ata_up = 0x1C;
constexpr std::uint8_t ata_down = 0x1D;
constexpr std::uint8_t ata_left = 0x1E;
constexpr std::uint8_t ata_right = 0x1F;
constexpr std::uint8_t ata_clear = 0x7D;
constexpr std::uint8_t ata_backspace = 0x7E;
constexpr std::uint8_t ata_tab = 0x7F;
constexpr std::uint8_t ata_end_of_line = 0x9B;
constexpr std::uint8_t ata_delete_line = 0x9C;
constexpr std::uint8_t ata_insert_line = 0x9D;
constexpr std::uint8_t ata_clear_tab = 0x9E;
constexpr std::uint8_t ata_set_tab = 0x9F;
constexpr std::uint8_t ata_bell = 0xFD;
constexpr std::uint8_t ata_delete_character = 0xFE;
constexpr std::uint8_t ata_insert_character = 0xFF;

class AtasciiStream final : public HomeScreen {
 public:
  AtasciiStream() : HomeScreen(screen_rows) {
    canvas_.pen.attribute = text_attribute;
    for (int c = 0; c < home_screen_columns; c += tab_every) tabs_.set(static_cast<std::size_t>(c));
  }

 private:
  void take(std::uint8_t byte) override {
    if (escaped_) {
      escaped_ = false;
      canvas_.put(byte);
      return;
    }
    switch (byte) {
      case ata_escape:
        escaped_ = true;
        break;
      case ata_up:  // the moves wrap round the screen's edges
        go(row() == top() ? bottom() : row() - 1, column());
        break;
      case ata_down:
        go(row() == bottom() ? top() : row() + 1, column());
        break;
      case ata_left:
        go(row(), column() == 0 ? home_screen_columns - 1 : column() - 1);
        break;
      case ata_right:
        go(row(), column() == home_screen_columns - 1 ? 0 : column() + 1);
        break;
      case ata_clear:
        clear();
        break;
      case ata_backspace:  // back one, blanking the cell there
        if (column() > 0) {
          go(row(), column() - 1);
          if (row() < canvas_.height()) set_cell(row(), column(), {' ', text_attribute});
        }
        break;
      case ata_tab: {
        int c = column() + 1;
        while (c < home_screen_columns && !tabs_.test(static_cast<std::size_t>(c))) ++c;
        if (c < home_screen_columns) {
          go(row(), c);
        } else {
          go(row() + 1, 0);
        }
        break;
      }
      case ata_end_of_line:
        go(row() + 1, 0);
        break;
      case ata_delete_line:
        shift_rows(false, text_attribute);
        break;
      case ata_insert_line:
        shift_rows(true, text_attribute);
        break;
      case ata_clear_tab:
        tabs_.reset(static_cast<std::size_t>(column()));
        break;
      case ata_set_tab:
        tabs_.set(static_cast<std::size_t>(column()));
        break;
      case ata_bell:  // the keyboard's buzzer: nothing to draw
        break;
      case ata_delete_character:
        if (row() < canvas_.height()) canvas_.delete_at_cursor();
        break;
      case ata_insert_character:
        insert_cell(text_attribute);
        break;
      default:
        canvas_.put(byte);
        break;
    }
  }

  void dress(Piece& piece) const override {
    piece.font = own_font(atari_font());
    piece.cell_height = 8;
    piece.palette = atari_palette();
    piece.letter_spacing = LetterSpacing::eight;
  }

  std::bitset<home_screen_columns> tabs_;
  bool escaped_ = false;
};

}  // namespace

std::unique_ptr<TextStream> open_atascii_stream(int) {
  return std::make_unique<AtasciiStream>();
}

Piece read_atascii(std::span<const std::uint8_t> file) {
  auto [piece, data] = begin_piece(Format::atascii, file);
  AtasciiStream stream;
  stream.write(data);
  stream.finish(piece);
  return std::move(piece);
}

}  // namespace art
