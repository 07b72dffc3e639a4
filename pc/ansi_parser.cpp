#include "pc/ansi_parser.h"

namespace pc {

namespace {
constexpr std::uint8_t csi_introducer = '[';  // ESC [ is CSI (ECMA-48 8.3.16) in a 7-bit code
constexpr std::uint32_t param_max = 0xFFFF;

constexpr bool is_final(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}
constexpr bool is_intermediate(std::uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
constexpr bool is_private(std::uint8_t b) {
  return b >= 0x3C && b <= 0x3F;
}
}  // namespace

void AnsiParser::begin_csi() {
  seq_ = CsiSequence{};
  current_ = 0;
  have_digit_ = false;
  state_ = State::csi_start;
}

AnsiParser::Action AnsiParser::feed(std::uint8_t b) {
  switch (state_) {
    case State::ground:
      if (b == c0::esc) {
        state_ = State::escape;
        return Action::none;
      }
      return is_console_control(b) ? Action::control : Action::print;

    case State::escape:
      if (b == csi_introducer) {
        begin_csi();
      } else {
        state_ = b == c0::esc ? State::escape : State::ground;
      }
      return Action::none;

    case State::csi_start:
      if (is_private(b)) {
        seq_.private_marker = true;
        state_ = State::csi_params;
        return Action::none;
      }
      state_ = State::csi_params;
      [[fallthrough]];

    case State::csi_params:
      if (b >= '0' && b <= '9') {
        current_ = current_ * 10 + (b - '0');
        if (current_ > param_max) current_ = param_max;
        have_digit_ = true;
        return Action::none;
      }
      if (b == ';') {
        if (seq_.count < CsiSequence::max_params)
          seq_.params[seq_.count++] = static_cast<std::uint16_t>(current_);
        current_ = 0;
        have_digit_ = false;
        return Action::none;
      }
      if (is_intermediate(b)) {
        seq_.intermediate = true;
        state_ = State::csi_intermediate;
        return Action::none;
      }
      [[fallthrough]];

    case State::csi_intermediate:
      if (state_ == State::csi_intermediate && is_intermediate(b)) return Action::none;
      if (is_final(b)) {
        // The last field counts when it has digits or follows a ";" ("5;" has two fields).
        if ((have_digit_ || seq_.count > 0) && seq_.count < CsiSequence::max_params) {
          seq_.params[seq_.count++] = static_cast<std::uint16_t>(current_);
        }
        seq_.final = b;
        state_ = State::ground;
        return Action::dispatch;
      }
      // Not part of any sequence: the sequence is dropped together with this byte.
      state_ = b == c0::esc ? State::escape : State::ground;
      return Action::none;
  }
  return Action::none;
}

}  // namespace pc
