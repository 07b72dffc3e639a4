#include "art/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace art {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool done() const { return at_ >= text_.size(); }
  char next() { return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++]))); }
  char peek() const {
    return done() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_])));
  }
  // A number where one follows, or `otherwise`.
  int number(int otherwise) {
    if (done() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return otherwise;
    int n = 0;
    while (!done() && std::isdigit(static_cast<unsigned char>(text_[at_])))
      n = std::min(n * 10 + (text_[at_++] - '0'), 9999);
    return n;
  }
  int dots() {
    int n = 0;
    while (peek() == '.') ++at_, ++n;
    return n;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The microseconds of a note of length `length` (4 a quarter) at `tempo`, each dot adding half again.
double length_us(int length, int tempo, int dots) {
  double us = 60e6 / tempo * 4.0 / length;
  double add = us / 2;
  for (int i = 0; i < dots; ++i, add /= 2) us += add;
  return us;
}

void add_note(Tune& tune, const MusicState& s, double hertz, int length, int dots) {
  const double whole = length_us(std::clamp(length, 1, 64), s.tempo, dots);
  if (hertz <= 0) {
    tune.notes.push_back({0, 0, static_cast<std::uint32_t>(whole)});
    return;
  }
  const double share = s.style == MusicState::Style::legato     ? 1.0
                       : s.style == MusicState::Style::staccato ? 0.75
                                                                : 0.875;
  const auto sounded = static_cast<std::uint32_t>(whole * share);
  tune.notes.push_back({hertz, sounded, static_cast<std::uint32_t>(whole) - sounded});
}

}  // namespace

double note_hertz(int number) {
  // Note 1 is C of octave 0; octave 3 begins at middle C, so its A, 440 Hz, is note 3 * 12 + 9 + 1 = 46.
  return 440.0 * std::pow(2.0, (number - 46) / 12.0);
}

Tune read_music(std::string_view text, MusicState& s) {
  Tune tune;
  Reader r(text);
  static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  while (!r.done()) {
    const char c = r.next();
    if (c >= 'A' && c <= 'G') {
      int semitone = semitones[c - 'A'];
      if (r.peek() == '#' || r.peek() == '+') {
        r.next();
        ++semitone;
      } else if (r.peek() == '-') {
        r.next();
        --semitone;
      }
      const int length = r.number(s.length);
      const int dots = r.dots();
      add_note(tune, s, note_hertz(s.octave * 12 + semitone + 1), length, dots);
    } else if (c == 'N') {
      const int n = std::clamp(r.number(0), 0, 84);
      const int dots = r.dots();
      add_note(tune, s, n == 0 ? 0.0 : note_hertz(n), s.length, dots);
    } else if (c == 'P' || c == 'R') {
      const int length = r.number(s.length);
      add_note(tune, s, 0, length, r.dots());
    } else if (c == 'O') {
      s.octave = std::clamp(r.number(s.octave), 0, 6);
    } else if (c == '<') {
      s.octave = std::max(0, s.octave - 1);
    } else if (c == '>') {
      s.octave = std::min(6, s.octave + 1);
    } else if (c == 'L') {
      s.length = std::clamp(r.number(s.length), 1, 64);
    } else if (c == 'T') {
      s.tempo = std::clamp(r.number(s.tempo), 32, 255);
    } else if (c == 'M') {
      const char m = r.peek();
      if (m == 'F' || m == 'B' || m == 'N' || m == 'L' || m == 'S') {
        r.next();
        if (m == 'F') s.background = false;
        if (m == 'B') s.background = true;
        if (m == 'N') s.style = MusicState::Style::normal;
        if (m == 'L') s.style = MusicState::Style::legato;
        if (m == 'S') s.style = MusicState::Style::staccato;
      }
    }
  }
  tune.background = s.background;
  return tune;
}

}  // namespace art
