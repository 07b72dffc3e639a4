// PETSCII: the bytes a C64 sends to a BBS's caller's screen, 40 columns and 25 rows, each byte a
// character to print or one of its screen editor's codes. Printed characters are drawn by their screen
// codes (the character ROM's order, which the font follows); reverse adds 128, the ROM's reversed half.
#include <array>

#include "art/home_machines.h"
#include "art/home_screen.h"
#include "art/readers.h"
#include "art/reading.h"

namespace art {

namespace {

constexpr int screen_rows = 25;
// The screen a BBS's terminal program leaves: black behind, the text in the C64's light blue until a
// colour code.
constexpr std::uint8_t background = 0;
constexpr std::uint8_t first_colour = 14;

constexpr std::uint8_t attribute_of(std::uint8_t colour) {
  return static_cast<std::uint8_t>(background << 4 | colour);
}

// The colour codes, by the colour's number.
constexpr std::array<std::uint8_t, 16> colour_codes = {
    0x90, 0x05, 0x1C, 0x9F, 0x9C, 0x1E, 0x1F, 0x9E, 0x81, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B,
};

// The colour a byte sets, or -1.
int colour_of(std::uint8_t byte) {
  for (std::size_t i = 0; i < colour_codes.size(); ++i) {
    if (colour_codes[i] == byte) return static_cast<int>(i);
  }
  return -1;
}

constexpr std::uint8_t pet_return = 0x0D;
constexpr std::uint8_t pet_shifted_return = 0x8D;
constexpr std::uint8_t pet_lower_case = 0x0E;
constexpr std::uint8_t pet_upper_case = 0x8E;
constexpr std::uint8_t pet_down = 0x11;
constexpr std::uint8_t pet_up = 0x91;
constexpr std::uint8_t pet_right = 0x1D;
constexpr std::uint8_t pet_left = 0x9D;
constexpr std::uint8_t pet_reverse_on = 0x12;
constexpr std::uint8_t pet_reverse_off = 0x92;
constexpr std::uint8_t pet_home = 0x13;
constexpr std::uint8_t pet_clear = 0x93;
constexpr std::uint8_t pet_delete = 0x14;
constexpr std::uint8_t pet_insert = 0x94;

}  // namespace

int petscii_screen_code(std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x40) return byte;
  if (byte >= 0x40 && byte < 0x60) return byte - 0x40;
  if (byte >= 0x60 && byte < 0x80) return byte - 0x20;
  if (byte >= 0xA0 && byte < 0xC0) return byte - 0x40;
  if (byte >= 0xC0 && byte < 0xFF) return byte - 0x80;
  if (byte == 0xFF) return 0x5E;  // pi, as 0xDE
  return -1;
}

namespace {

class PetsciiStream final : public HomeScreen {
 public:
  explicit PetsciiStream(C64Set set) : HomeScreen(screen_rows), set_(set) {
    canvas_.pen.attribute = attribute_of(first_colour);
  }

 private:
  void take(std::uint8_t byte) override {
    if (const int code = petscii_screen_code(byte); code >= 0) {
      canvas_.put(static_cast<std::uint8_t>(code | (reverse_ ? 0x80 : 0)));
      return;
    }
    if (const int colour = colour_of(byte); colour >= 0) {
      canvas_.pen.attribute = attribute_of(static_cast<std::uint8_t>(colour));
      return;
    }
    switch (byte) {
      case pet_return:
      case pet_shifted_return:
        go(row() + 1, 0);
        reverse_ = false;
        break;
      case pet_lower_case:
        set_ = C64Set::lower_case;
        break;
      case pet_upper_case:
        set_ = C64Set::upper_case;
        break;
      case pet_down:
        go(row() + 1, column());
        break;
      case pet_up:
        go(std::max(row() - 1, top()), column());
        break;
      case pet_right:  // on past the last column to the next row's first
        if (column() == home_screen_columns - 1) {
          go(row() + 1, 0);
        } else {
          go(row(), column() + 1);
        }
        break;
      case pet_left:  // back past the first column to the row above's last
        if (column() > 0) {
          go(row(), column() - 1);
        } else if (row() > top()) {
          go(row() - 1, home_screen_columns - 1);
        }
        break;
      case pet_reverse_on:
        reverse_ = true;
        break;
      case pet_reverse_off:
        reverse_ = false;
        break;
      case pet_home:
        home();
        break;
      case pet_clear:
        clear();
        break;
      case pet_delete:  // the cell left of the cursor goes, the rest of the row moving left
        if (column() > 0) {
          go(row(), column() - 1);
          if (row() < canvas_.height()) canvas_.delete_at_cursor();
        }
        break;
      case pet_insert:
        insert_cell(canvas_.pen.attribute);
        break;
      default:  // the other codes change what the keyboard does, or nothing a screen shows
        break;
    }
  }

  void dress(Piece& piece) const override {
    piece.font = own_font(c64_font(set_));
    piece.cell_height = 8;
    piece.palette = c64_palette();
    piece.letter_spacing = LetterSpacing::eight;
  }

  C64Set set_;
  bool reverse_ = false;
};

}  // namespace

std::unique_ptr<TextStream> open_petscii_stream(int) {
  return std::make_unique<PetsciiStream>(C64Set::upper_case);
}

Piece read_petscii(std::span<const std::uint8_t> file) {
  auto [piece, data] = begin_piece(Format::petscii, file);
  // A SAUCE font name of the lower case set starts the screen in it, as the terminal was switched.
  const bool shifted = piece.font_name.find("shifted") != std::string::npos &&
                       piece.font_name.find("unshifted") == std::string::npos;
  PetsciiStream stream(shifted ? C64Set::lower_case : C64Set::upper_case);
  stream.write(data);
  stream.finish(piece);
  return std::move(piece);
}

}  // namespace art
