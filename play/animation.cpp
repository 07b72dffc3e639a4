// Whether a piece is an animation, which arrives at a line speed even when none was asked for: its SAUCE
// record says so (an ANSiMation), or its text goes back over what it has drawn to draw it again, time
// after time. A still piece is drawn from the top down; an editor's file or a BBS menu may go back once
// or twice (a second layer, a prompt put in its place), an animation goes back for every frame.
#include <algorithm>

#include "art/sauce.h"
#include "play/piece_screen.h"

namespace play {

namespace {

constexpr std::uint8_t esc = 0x1B;
constexpr int returns_of_an_animation = 3;

// The cursor as the text moves it, far enough to tell where it goes: CUP, HVP and the relative moves,
// the clear that sends it home, CR, LF, the save and restore, and the printing that moves it on.
class Cursor {
 public:
  explicit Cursor(int width) : width_(std::max(width, 1)) {}
  long position() const { return static_cast<long>(row_) * width_ + column_; }
  void print() {
    if (++column_ >= width_) column_ = 0, ++row_;
  }
  void control(std::uint8_t b) {
    if (b == '\r') column_ = 0;
    if (b == '\n') ++row_;
    if (b == '\b') column_ = std::max(0, column_ - 1);
  }
  // A CSI's final byte with its first two parameters (0 where absent).
  void csi(std::uint8_t final, int first, int second) {
    const int n = std::max(first, 1);
    switch (final) {
      case 'H':
      case 'f':
        row_ = std::max(first, 1) - 1;
        column_ = std::clamp(std::max(second, 1) - 1, 0, width_ - 1);
        break;
      case 'A':
        row_ = std::max(0, row_ - n);
        break;
      case 'B':
        row_ += n;
        break;
      case 'C':
        column_ = std::min(width_ - 1, column_ + n);
        break;
      case 'D':
        column_ = std::max(0, column_ - n);
        break;
      case 'J':
        if (first == 2) row_ = 0, column_ = 0;
        break;
      case 's':
        saved_ = {row_, column_};
        break;
      case 'u':
        row_ = saved_.first, column_ = saved_.second;
        break;
      default:
        break;
    }
  }

 private:
  int width_;
  int row_ = 0;
  int column_ = 0;
  std::pair<int, int> saved_{0, 0};
};

}  // namespace

bool animated(const art::Piece& piece, std::span<const std::uint8_t> text) {
  if (piece.sauce && piece.sauce->is_character(art::CharacterType::ansimation)) return true;
  if (piece.format != art::Format::ansi) return false;
  Cursor cursor(piece.width);
  long furthest = 0;    // the furthest the drawing has reached
  bool behind = false;  // the last glyph was drawn over what was drawn before
  int returns = 0;      // the times the drawing went back over itself
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    if (b == 0x1A) break;
    if (b == esc && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t at = i + 2;
      int params[2] = {0, 0};
      std::size_t n = 0;
      while (at < text.size() &&
             ((text[at] >= '0' && text[at] <= '9') || text[at] == ';' || text[at] == '?')) {
        if (text[at] == ';') {
          ++n;
        } else if (text[at] != '?' && n < 2) {
          params[n] = std::min(params[n] * 10 + (text[at] - '0'), 9999);
        }
        ++at;
      }
      if (at >= text.size()) break;
      cursor.csi(text[at], params[0], params[1]);
      i = at;
    } else if (b < 0x20) {
      cursor.control(b);
    } else {
      // Drawing going back over itself, from drawing ahead: a frame.
      const bool over = cursor.position() < furthest;
      if (over && !behind && ++returns >= returns_of_an_animation) return true;
      behind = over;
      cursor.print();
    }
    furthest = std::max(furthest, cursor.position());
  }
  return false;
}

}  // namespace play
