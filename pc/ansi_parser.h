// Byte-level grammar of the console's escape sequences: ESC "[" [private marker] params [intermediates]
// final. The parser knows no meaning; it turns bytes into actions that the console applies.
//
// Recovery rules, so that no input can leave the console stuck or make it draw garbage:
//   - ESC followed by anything but "[" is a two-byte sequence with no effect;
//   - inside a sequence, a byte that fits no part of the grammar (a control byte, DEL, a byte above 0x7E)
//     ends the sequence with no effect and is consumed with it; ESC there starts a new sequence;
//   - parameters saturate at 65535 and only the first 16 are kept; the rest are read and dropped.
#pragma once

#include <array>
#include <cstdint>

#include "pc/control.h"

namespace pc {

struct CsiSequence {
  static constexpr std::size_t max_params = 16;

  std::array<std::uint16_t, max_params> params{};
  std::uint8_t count = 0;       // parameters given (an empty field counts, as in "1;;5")
  std::uint8_t final = 0;       // 0x40..0x7E
  bool private_marker = false;  // "<", "=", ">" or "?" right after "["
  bool intermediate = false;    // a byte 0x20..0x2F before the final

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
  };

  Action feed(std::uint8_t byte);
  const CsiSequence& sequence() const { return seq_; }
  bool in_sequence() const { return state_ != State::ground; }
  void reset() { state_ = State::ground; }

  // The C0 controls the console acts on; every other C0 byte but ESC is drawn as a glyph.
  static constexpr bool is_console_control(std::uint8_t b) {
    return b == c0::bel || b == c0::bs || b == c0::ht || b == c0::lf || b == c0::cr;
  }

 private:
  enum class State : std::uint8_t { ground, escape, csi_start, csi_params, csi_intermediate };

  void begin_csi();

  State state_ = State::ground;
  CsiSequence seq_;
  std::uint32_t current_ = 0;
  bool have_digit_ = false;
};

}  // namespace pc
