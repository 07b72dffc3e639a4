// ANSI music, as the BBS terminals played the music strings an ANSI file carries (CSI M ... SO, CSI | ...
// SO): the music macro language of the period's BASIC, read into notes for the PC's speaker.
//
//   A-G [#|+|-] [length] [.]...   a note of the octave, sharp or flat, its own length, dotted
//   N n (0-84)                     a note by number, 1 the lowest C, 0 a rest
//   P n, R n                       a rest of length n
//   O n (0-6), <, >                the octave, one down, one up
//   L n (1-64)                     the length of what follows: 1 a whole note, 4 a quarter
//   T n (32-255)                   the tempo: quarter notes a minute
//   MF, MB                         played in the foreground (the text waits) or the background
//   MN, ML, MS                     normal (7/8 sounded), legato (all), staccato (3/4)
//
// What the state holds (octave, length, tempo, style) carries from one string to the next, as a
// terminal's player kept it. Anything else is passed over.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace art {

struct MusicNote {
  double hertz = 0;           // 0 for a rest
  std::uint32_t sounded = 0;  // microseconds the note sounds
  std::uint32_t silent = 0;   // microseconds of silence after it (the style's gap, or a rest's whole)
  friend bool operator==(const MusicNote&, const MusicNote&) = default;
};

struct MusicState {
  int octave = 4;
  int length = 4;
  int tempo = 120;
  enum class Style : std::uint8_t { normal, legato, staccato } style = Style::normal;
  bool background = false;
};

struct Tune {
  std::vector<MusicNote> notes;
  bool background = false;  // MB: the text goes on as it plays
};

// The tune of one music string's text, the state carried on.
Tune read_music(std::string_view text, MusicState& state);

// A note's frequency by number (1-84: C of octave 0 to B of octave 6), equal temperament at A = 440.
double note_hertz(int number);

}  // namespace art
