// PCBoard and Avatar: text for a BBS's callers, coloured by codes of their own in place of ANSI's. Both
// are read as streams (art/text_stream.h): a player shows them arriving as it shows ANSI.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "art/readers.h"
#include "art/reading.h"
#include "art/text_stream.h"

namespace art {

namespace {

constexpr int unsaid_width = 80;

// What the two streams share: the bytes of a code held until the bytes that decide it have arrived, the
// text's end at its end-of-file byte, the stop at the canvas's cap, and the notes of the reading.
class CodedText : public TextStream {
 public:
  explicit CodedText(int width) : canvas_(width) {}

  void write(Bytes bytes) final {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (ended_) {
        after_end_ += bytes.size() - i;
        return;
      }
      if (canvas_.cut()) return;
      if (held_.empty() && !starts_code(bytes[i])) {
        text_byte(bytes[i]);
        ++at_;
        continue;
      }
      held_.push_back(bytes[i]);
      take_held(false);
    }
  }

  const pc::Canvas& canvas() const final { return canvas_; }

  void finish(Piece& piece) final {
    take_held(true);
    if (ended_ && after_end_ > 0) {
      notes_.push_back(byte_offset(end_at_) + "an end-of-file byte with " + std::to_string(after_end_) +
                       " bytes after it: the text ends there");
    }
    piece.notes.insert(piece.notes.end(), notes_.begin(), notes_.end());
    art::finish(canvas_, piece, at_);
  }

 protected:
  // Whether a code of the format can start with `byte`; any other byte is text.
  virtual bool starts_code(std::uint8_t byte) const = 0;
  // Reads the code (or the byte of text) at the head of `held` into the canvas, and returns the bytes it
  // took; 0 while the bytes that decide it have not all arrived. `whole`: nothing more will arrive, so a
  // code cut short is read as what it is without its end.
  virtual std::size_t take(Bytes held, bool whole) = 0;

  // A byte of text that no code took: the end of the text, a control, or a glyph.
  void text_byte(std::uint8_t byte) {
    if (byte == end_of_file) {
      ended_ = true;
      end_at_ = at_;
      return;
    }
    if (!canvas_.control(byte)) canvas_.put(byte);
  }

  pc::Canvas canvas_;
  std::vector<std::string> notes_;
  std::size_t at_ = 0;  // the offset in the data of the next byte to read: the head of what is held

 private:
  void take_held(bool whole) {
    while (!held_.empty() && !ended_ && !canvas_.cut()) {
      const std::size_t took = take(held_, whole);
      if (took == 0) return;
      at_ += took;
      held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(took));
    }
    if (ended_) after_end_ += held_.size();
    if (ended_ || canvas_.cut()) held_.clear();
  }

  std::vector<std::uint8_t> held_;
  bool ended_ = false;
  std::size_t end_at_ = 0;
  std::size_t after_end_ = 0;
};

std::optional<int> hex_digit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

constexpr std::string_view pcboard_clear = "@CLS@";
constexpr std::string_view pcboard_position = "@POS:";  // @POS:n@, n of 1 to 3 digits
constexpr std::size_t most_position_digits = 3;

// PCBoard's codes at the head of `rest`, each read into the canvas; the bytes the code took, or 0 where
// there is none.
std::size_t pcboard_code(pc::Canvas& canvas, Bytes rest) {
  if (rest.size() >= 4 &&
      (starts_with(rest, "@X") || starts_with(rest, "@x"))) {  // @Xbf: background, foreground
    const auto bg = hex_digit(rest[2]);
    const auto fg = hex_digit(rest[3]);
    if (bg && fg) {
      canvas.pen.attribute = static_cast<std::uint8_t>(*bg << 4 | *fg);
      return 4;
    }
  }
  if (starts_with(rest, pcboard_clear)) {
    canvas.start_over();
    return pcboard_clear.size();
  }
  if (starts_with(rest, pcboard_position)) {
    std::size_t column = 0;
    std::size_t k = pcboard_position.size();
    while (k < rest.size() && k < pcboard_position.size() + most_position_digits && rest[k] >= '0' &&
           rest[k] <= '9')
      column = column * 10 + (rest[k++] - '0');
    if (k > pcboard_position.size() && k < rest.size() && rest[k] == '@') {
      canvas.move_to(static_cast<std::size_t>(canvas.cursor().row), column > 0 ? column - 1 : 0);
      return k + 1;
    }
  }
  return 0;
}

// Whether `rest`, an @ and what has arrived after it, may still grow into one of PCBoard's codes.
bool pcboard_code_may_follow(Bytes rest) {
  const auto begins = [&](std::string_view code) {
    return rest.size() < code.size() && starts_with(rest, code.substr(0, rest.size()));
  };
  if (rest.size() < 2) return true;
  if (rest[1] == 'X' || rest[1] == 'x') {
    return rest.size() < 4 &&
           std::all_of(rest.begin() + 2, rest.end(), [](std::uint8_t c) { return hex_digit(c).has_value(); });
  }
  if (begins(pcboard_clear) || begins(pcboard_position)) return true;
  if (!starts_with(rest, pcboard_position)) return false;
  const Bytes digits = rest.subspan(pcboard_position.size());
  return digits.size() <= most_position_digits &&
         std::all_of(digits.begin(), digits.end(), [](std::uint8_t c) { return c >= '0' && c <= '9'; });
}

class PcboardStream final : public CodedText {
 public:
  using CodedText::CodedText;

 private:
  bool starts_code(std::uint8_t byte) const override { return byte == '@'; }
  std::size_t take(Bytes held, bool whole) override {
    if (held[0] == '@') {
      if (!whole && pcboard_code_may_follow(held)) return 0;
      if (const std::size_t took = pcboard_code(canvas_, held)) return took;
    }
    text_byte(held[0]);  // any other @ is drawn as it is
    return 1;
  }
};

}  // namespace

std::unique_ptr<TextStream> open_pcboard_stream(int width) {
  return std::make_unique<PcboardStream>(width);
}

Piece read_pcboard(std::span<const std::uint8_t> file) {
  auto [piece, data] = begin_piece(Format::pcboard, file);
  PcboardStream stream(width_from_sauce(piece, unsaid_width));
  stream.write(data);
  stream.finish(piece);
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

class AvatarStream final : public CodedText {
 public:
  using CodedText::CodedText;

 private:
  bool starts_code(std::uint8_t byte) const override {
    return byte == avt_clear || byte == avt_repeat || byte == avt_command;
  }

  std::size_t take(Bytes held, bool whole) override {
    const std::uint8_t c = held[0];
    const std::size_t needed = c == avt_repeat ? 3 : c == avt_command ? command_bytes(held) : 1;
    if (needed > held.size()) {
      if (!whole) return 0;
      notes_.push_back(byte_offset(at_) + "the file ends inside a command");
      return held.size();
    }
    if (c == avt_clear) {
      canvas_.start_over();
      canvas_.pen.attribute = avt_cleared_attribute;
    } else if (c == avt_repeat) {
      for (int k = 0; k < held[2] && !canvas_.cut(); ++k) canvas_.put(held[1]);
    } else if (c == avt_command) {
      command(held);
    } else {
      text_byte(c);
    }
    return needed;
  }

  static std::size_t command_bytes(Bytes held) {
    if (held.size() < 2) return 2;
    return 2 + avatar_arguments(held[1], held.subspan(2));
  }

  void command(Bytes held) {
    const std::uint8_t code = held[1];
    const Bytes a = held.subspan(2);
    switch (code) {
      case avt_attribute:
        canvas_.pen.attribute = without_blink(a[0]);
        break;
      case avt_blink:
        canvas_.pen.attribute |= 0x80;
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
        canvas_.fill(1, static_cast<std::size_t>(canvas_.width()), {' ', canvas_.pen.attribute});
        break;
      case avt_goto:
        canvas_.move_to(a[0] > 0 ? a[0] - 1u : 0u, a[1] > 0 ? a[1] - 1u : 0u);
        break;
      case avt_clear_area:
        canvas_.pen.attribute = without_blink(a[0]);
        canvas_.fill(a[1], a[2], {' ', canvas_.pen.attribute});
        break;
      case avt_fill_area:
        canvas_.pen.attribute = without_blink(a[0]);
        canvas_.fill(a[2], a[3], {a[1], canvas_.pen.attribute});
        break;
      case avt_delete:
        canvas_.delete_at_cursor();
        break;
      case avt_pattern:
        for (int k = 0; k < a[1 + a[0]] && !canvas_.cut(); ++k) {
          for (std::size_t g = 0; g < a[0]; ++g) canvas_.put(a[1 + g]);
        }
        break;
      case avt_insert_mode:
        note_once(code, byte_offset(at_) + "insert mode (^V^I) not drawn: glyphs overwrite");
        break;
      case avt_scroll_up:
      case avt_scroll_down:
        note_once(code, byte_offset(at_) + "a scroll of an area (^V^J, ^V^K) not drawn");
        break;
      default:
        note_once(code,
                  byte_offset(at_) + "^V followed by " + std::to_string(code) + ", no command: skipped");
        break;
    }
  }

  void note_once(std::uint8_t code, std::string note) {
    if (noted_.insert(code).second) notes_.push_back(std::move(note));
  }

  std::set<std::uint8_t> noted_;
};

}  // namespace

std::unique_ptr<TextStream> open_avatar_stream(int width) {
  return std::make_unique<AvatarStream>(width);
}

Piece read_avatar(std::span<const std::uint8_t> file) {
  auto [piece, data] = begin_piece(Format::avatar, file);
  AvatarStream stream(width_from_sauce(piece, unsaid_width));
  stream.write(data);
  stream.finish(piece);
  return std::move(piece);
}

}  // namespace art
