// Byte-level grammar of the console's escape sequences: ESC "[" [private marker] params [intermediates]
// final. The parser knows no meaning; it turns bytes into actions that the console applies.
//
// With strings on (the art-file mode's), it also reads the strings of the BBS terminals, whose bodies are
// never drawn: DCS (ESC P), OSC (ESC ]), APC (ESC _) and PM (ESC ^), each up to ST (ESC \), an OSC also up
// to BEL; a DCS whose parameters (digits and ";") end in "q" is a sixel picture, whose data is handed
// on a byte at a time and never kept, since a picture's data runs to hundreds of KiB (pc/sixel.h); and the
// music strings of ANSI music, CSI | or CSI M (with no parameter, followed by a capital of the music's
// commands) up to SO. A body is kept up to max_string bytes (the rest is read and dropped, and the string
// marked cut); an ESC inside a string that is not ST ends it unfinished and starts a sequence, and a control
// byte ends a music string, which is then acted on, so that a string left open cannot swallow the rest of a
// file.
//
// Recovery rules, so that no input can leave the console stuck or make it draw garbage:
//   - ESC followed by anything but "[" is a two-byte sequence with no effect;
//   - inside a sequence, a byte that fits no part of the grammar (a control byte, DEL, a byte above 0x7E)
//     ends the sequence with no effect and is consumed with it; ESC there starts a new sequence;
//   - parameters saturate at 65535 and only the first 16 are kept; the rest are read and dropped.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/control.h"

namespace pc {

struct CsiSequence {
  static constexpr std::size_t max_params = 16;

  std::array<std::uint16_t, max_params> params{};
  std::uint8_t count = 0;       // parameters given (an empty field counts, as in "1;;5")
  std::uint8_t final = 0;       // 0x40..0x7E
  bool private_marker = false;  // "<", "=", ">" or "?" right after "["
  char marker = 0;              // which of them
  bool intermediate = false;    // a byte 0x20..0x2F before the final

  char intermediate_byte = 0;  // the first of them (" " for SP D, "*" for *r)

  // Parameter i, or `fallback` when it is missing or 0 (cursor moves treat 0 as 1).
  std::uint16_t param_or(std::size_t i, std::uint16_t fallback) const {
    return i < count && params[i] != 0 ? params[i] : fallback;
  }
};

class AnsiParser {
 public:
  enum class Action : std::uint8_t {
    none,      // byte absorbed by a sequence in progress
    print,     // draw the byte (graphic or a control byte drawn as a glyph)
    control,   // one of is_console_control's: BEL, BS, HT, LF, CR
    dispatch,  // a complete CSI sequence is in sequence()
    string,    // a complete string is in string_kind() and string_body()
    // a CSI M that turned out not to start music: dispatch sequence(), then feed this byte again
    dispatch_and_refeed,
    sixel_begin,       // a sixel picture starts: its parameters (P1;P2;P3) are string_body()
    sixel_data,        // the byte is the picture's data
    sixel_unfinished,  // an ESC other than ST ended the picture's data; the ESC starts what follows
  };

  // The picture's data ends with Action::string of kind sixel at ST.
  enum class StringKind : std::uint8_t { dcs, osc, apc, pm, music, sixel };
  static constexpr std::size_t max_string = std::size_t{1} << 16;

  explicit AnsiParser(bool strings = false) : strings_(strings) {}

  Action feed(std::uint8_t byte);
  const CsiSequence& sequence() const { return seq_; }
  StringKind string_kind() const { return kind_; }
  std::span<const std::uint8_t> string_body() const { return body_; }
  bool string_cut() const { return string_cut_; }
  bool in_sequence() const { return state_ != State::ground && state_ != State::after_csi_m; }
  // A CSI M read at the end of the text, which no music followed: a DL still to be dispatched.
  bool holds_csi_m() const { return state_ == State::after_csi_m; }
  // Inside a sixel picture's data, where every byte but ESC is data.
  bool in_sixel() const { return state_ == State::string && kind_ == StringKind::sixel; }
  void reset() { state_ = State::ground; }

  // The C0 controls the console acts on; every other C0 byte but ESC is drawn as a glyph.
  static constexpr bool is_console_control(std::uint8_t b) {
    return b == c0::bel || b == c0::bs || b == c0::ht || b == c0::lf || b == c0::cr;
  }

 private:
  enum class State : std::uint8_t {
    ground,
    escape,
    csi_start,
    csi_params,
    csi_intermediate,
    after_csi_m,    // CSI M read: music, or DL, as the next byte says (never a glyph of a run)
    string,         // inside a string's body
    string_escape,  // ESC inside a string: ST, or the end of an unfinished string
  };

  void begin_csi();
  void begin_string(StringKind kind);
  Action string_byte(std::uint8_t b);

  State state_ = State::ground;
  CsiSequence seq_;
  std::uint32_t current_ = 0;
  bool have_digit_ = false;
  bool strings_ = false;
  StringKind kind_ = StringKind::dcs;
  std::vector<std::uint8_t> body_;
  bool string_cut_ = false;
  bool dcs_parameters_ = false;  // a DCS's body so far is digits and ";", which a "q" makes a picture's
};

}  // namespace pc
