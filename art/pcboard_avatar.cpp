// PCBoard and Avatar: text for a BBS's callers, coloured by codes of their own in place of ANSI's.
#include <optional>
#include <set>

#include "art/canvas.h"
#include "art/readers.h"
#include "art/reading.h"

namespace art {

namespace {

constexpr int unsaid_width = 80;

// A byte of text that no code took: the end of the text (false), a control, or a glyph.
bool draw_text_byte(Canvas& canvas, Bytes data, std::size_t p, Piece& piece) {
  if (data[p] == end_of_file) {
    if (p + 1 < data.size()) {
      piece.notes.push_back(byte_offset(p) + "an end-of-file byte with " +
                            std::to_string(data.size() - p - 1) + " bytes after it: the text ends there");
    }
    return false;
  }
  if (!canvas.control(data[p])) canvas.put(data[p]);
  return true;
}

std::optional<int> hex_digit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// PCBoard's codes at `p`, each read into the canvas; the bytes the code took, or 0 where there is none.
std::size_t pcboard_code(Canvas& canvas, Bytes data, std::size_t p) {
  const Bytes rest = data.subspan(p);
  if (rest.size() >= 4 &&
      (starts_with(rest, "@X") || starts_with(rest, "@x"))) {  // @Xbf: background, foreground
    const auto bg = hex_digit(rest[2]);
    const auto fg = hex_digit(rest[3]);
    if (bg && fg) {
      canvas.attribute = static_cast<std::uint8_t>(*bg << 4 | *fg);
      return 4;
    }
  }
  if (starts_with(rest, "@CLS@")) {
    canvas.clear();
    return 5;
  }
  constexpr std::string_view pos = "@POS:";
  if (starts_with(rest, pos)) {  // @POS:n@, n of 1 to 3 digits
    std::size_t column = 0;
    std::size_t k = pos.size();
    while (k < rest.size() && k < pos.size() + 3 && rest[k] >= '0' && rest[k] <= '9')
      column = column * 10 + (rest[k++] - '0');
    if (k > pos.size() && k < rest.size() && rest[k] == '@') {
      canvas.move_to(canvas.row(), column > 0 ? column - 1 : 0);
      return k + 1;
    }
  }
  return 0;
}

}  // namespace

Piece read_pcboard(std::span<const std::uint8_t> file) {
  auto [piece, data] = begin_piece(Format::pcboard, file);
  Canvas canvas(width_from_sauce(piece, unsaid_width), false);
  std::size_t p = 0;
  while (p < data.size() && !canvas.full()) {
    if (data[p] == '@') {
      if (const std::size_t took = pcboard_code(canvas, data, p)) {
        p += took;
        continue;
      }
    }
    if (!draw_text_byte(canvas, data, p, piece)) break;
    ++p;
  }
  canvas.finish(piece, p);
  return std::move(piece);
}

namespace {

constexpr std::uint8_t avt_clear = 0x0C;    // ^L: clear, attribute 3
constexpr std::uint8_t avt_repeat = 0x19;   // ^Y glyph count
constexpr std::uint8_t avt_command = 0x16;  // ^V, then one of these:
constexpr std::uint8_t avt_attribute = 0x01;
constexpr std::uint8_t avt_blink = 0x02;
constexpr std::uint8_t avt_up = 0x03;
constexpr std::uint8_t avt_down = 0x04;
constexpr std::uint8_t avt_left = 0x05;
constexpr std::uint8_t avt_right = 0x06;
constexpr std::uint8_t avt_clear_to_row_end = 0x07;
constexpr std::uint8_t avt_goto = 0x08;  // row column, from 1
constexpr std::uint8_t avt_insert_mode = 0x09;
constexpr std::uint8_t avt_scroll_up = 0x0A;  // lines, top, left, bottom, right
constexpr std::uint8_t avt_scroll_down = 0x0B;
constexpr std::uint8_t avt_clear_area = 0x0C;  // attribute rows columns
constexpr std::uint8_t avt_fill_area = 0x0D;   // attribute glyph rows columns
constexpr std::uint8_t avt_delete = 0x0E;
constexpr std::uint8_t avt_pattern = 0x19;  // n, n glyphs, count

constexpr std::uint8_t avt_cleared_attribute = 3;
// Avatar sets blink only through ^V^B: every attribute it is given loses bit 7.
constexpr std::uint8_t without_blink(std::uint8_t a) {
  return a & 0x7F;
}

// The bytes a ^V command has after its code, where `args` are the bytes after it that the file has.
std::size_t avatar_arguments(std::uint8_t code, Bytes args) {
  switch (code) {
    case avt_attribute:
      return 1;
    case avt_goto:
      return 2;
    case avt_scroll_up:
    case avt_scroll_down:
      return 5;
    case avt_clear_area:
      return 3;
    case avt_fill_area:
      return 4;
    case avt_pattern:
      return args.empty() ? 1 : 2 + std::size_t{args[0]};
    default:
      return 0;
  }
}

class AvatarReader {
 public:
  AvatarReader(Piece& piece, Bytes data)
      : piece_(piece), data_(data), canvas_(width_from_sauce(piece, unsaid_width), false) {}

  void read() {
    std::size_t p = 0;
    while (p < data_.size() && !canvas_.full()) {
      const std::uint8_t c = data_[p];
      const std::size_t took = c == avt_repeat ? 3 : c == avt_command ? command_bytes(p) : 1;
      if (took > data_.size() - p) {
        piece_.notes.push_back(byte_offset(p) + "the file ends inside a command");
        p = data_.size();
        break;
      }
      if (c == avt_clear) {
        canvas_.clear();
        canvas_.attribute = avt_cleared_attribute;
      } else if (c == avt_repeat) {
        for (int k = 0; k < data_[p + 2] && !canvas_.full(); ++k) canvas_.put(data_[p + 1]);
      } else if (c == avt_command) {
        command(p);
      } else if (!draw_text_byte(canvas_, data_, p, piece_)) {
        break;
      }
      p += took;
    }
    canvas_.finish(piece_, p);
  }

 private:
  std::size_t command_bytes(std::size_t p) const {
    if (data_.size() - p < 2) return 2;
    return 2 + avatar_arguments(data_[p + 1], data_.subspan(p + 2));
  }

  void command(std::size_t p) {
    const std::uint8_t code = data_[p + 1];
    const Bytes a = data_.subspan(p + 2);
    switch (code) {
      case avt_attribute:
        canvas_.attribute = without_blink(a[0]);
        break;
      case avt_blink:
        canvas_.attribute |= 0x80;
        break;
      case avt_up:
        canvas_.move_by(-1, 0);
        break;
      case avt_down:
        canvas_.move_by(1, 0);
        break;
      case avt_left:
        canvas_.move_by(0, -1);
        break;
      case avt_right:
        canvas_.move_by(0, 1);
        break;
      case avt_clear_to_row_end:
        canvas_.fill(1, static_cast<std::size_t>(canvas_.width()), {' ', canvas_.attribute});
        break;
      case avt_goto:
        canvas_.move_to(a[0] > 0 ? a[0] - 1u : 0u, a[1] > 0 ? a[1] - 1u : 0u);
        break;
      case avt_clear_area:
        canvas_.attribute = without_blink(a[0]);
        canvas_.fill(a[1], a[2], {' ', canvas_.attribute});
        break;
      case avt_fill_area:
        canvas_.attribute = without_blink(a[0]);
        canvas_.fill(a[2], a[3], {a[1], canvas_.attribute});
        break;
      case avt_delete:
        canvas_.delete_at_cursor();
        break;
      case avt_pattern:
        for (int k = 0; k < a[1 + a[0]] && !canvas_.full(); ++k) {
          for (std::size_t g = 0; g < a[0]; ++g) canvas_.put(a[1 + g]);
        }
        break;
      case avt_insert_mode:
        note_once(code, byte_offset(p) + "insert mode (^V^I) not drawn: glyphs overwrite");
        break;
      case avt_scroll_up:
      case avt_scroll_down:
        note_once(code, byte_offset(p) + "a scroll of an area (^V^J, ^V^K) not drawn");
        break;
      default:
        note_once(code, byte_offset(p) + "^V followed by " + std::to_string(code) + ", no command: skipped");
        break;
    }
  }

  void note_once(std::uint8_t code, std::string note) {
    if (noted_.insert(code).second) piece_.notes.push_back(std::move(note));
  }

  Piece& piece_;
  Bytes data_;
  Canvas canvas_;
  std::set<std::uint8_t> noted_;
};

}  // namespace

Piece read_avatar(std::span<const std::uint8_t> file) {
  auto [piece, data] = begin_piece(Format::avatar, file);
  AvatarReader(piece, data).read();
  return std::move(piece);
}

}  // namespace art
