#include "pc/ansi_parser.h"

namespace pc {

namespace {
constexpr std::uint8_t csi_introducer = '[';  // ESC [ is CSI (ECMA-48 8.3.16) in a 7-bit code
constexpr std::uint32_t param_max = 0xFFFF;

// The introducers of the strings, after ESC (ECMA-48 8.3.27 DCS, 8.3.89 OSC, 8.3.2 APC, 8.3.94 PM), and
// the byte after ESC that makes ST (8.3.143).
constexpr std::uint8_t dcs_introducer = 'P';
constexpr std::uint8_t osc_introducer = ']';
constexpr std::uint8_t apc_introducer = '_';
constexpr std::uint8_t pm_introducer = '^';
constexpr std::uint8_t st_final = '\\';
constexpr std::uint8_t so = 0x0E;                 // SO, which ends a music string
constexpr std::uint8_t sixel_final = 'q';         // the final byte of a DCS that draws sixels
constexpr std::size_t max_sixel_parameters = 64;  // beyond this, a run of digits is no picture's

// The capitals a music string opens with: its commands (notes A-G, L length, M style, N note by
// number, O octave, P pause, T tempo, S), as the BBS terminals' ANSI music writes them.
constexpr bool opens_music(std::uint8_t b) {
  switch (b) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case 'L':
    case 'M':
    case 'N':
    case 'O':
    case 'P':
    case 'S':
    case 'T':
      return true;
    default:
      return false;
  }
}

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

void AnsiParser::begin_string(StringKind kind) {
  kind_ = kind;
  body_.clear();
  string_cut_ = false;
  dcs_parameters_ = kind == StringKind::dcs;
  state_ = State::string;
}

AnsiParser::Action AnsiParser::string_byte(std::uint8_t b) {
  if (state_ == State::string_escape) {
    if (b == st_final) {
      state_ = State::ground;
      return Action::string;
    }
    // An unfinished string: dropped (a picture kept as far as it came), and the ESC starts what follows,
    // which in the escape state acts on nothing yet.
    // (The byte may open another string, so the picture is told apart first.)
    const bool picture = kind_ == StringKind::sixel;
    state_ = State::escape;
    const Action after = feed(b);
    return picture ? Action::sixel_unfinished : after;
  }
  if (kind_ == StringKind::sixel) {
    if (b == c0::esc) {
      state_ = State::string_escape;
      return Action::none;
    }
    return Action::sixel_data;
  }
  if (dcs_parameters_) {
    if (b == sixel_final && body_.size() < max_sixel_parameters) {
      kind_ = StringKind::sixel;
      dcs_parameters_ = false;
      return Action::sixel_begin;
    }
    dcs_parameters_ = (b >= '0' && b <= '9') || b == ';';
  }
  if (kind_ == StringKind::music) {
    if (b == so) {
      state_ = State::ground;
      return Action::string;
    }
    if (b < 0x20) {  // a control byte: the music was never ended; the byte is acted on
      state_ = State::ground;
      return feed(b);
    }
  } else if (b == c0::esc) {
    state_ = State::string_escape;
    return Action::none;
  } else if (b == c0::bel && kind_ == StringKind::osc) {
    state_ = State::ground;
    return Action::string;
  }
  if (body_.size() < max_string) {
    body_.push_back(b);
  } else {
    string_cut_ = true;
  }
  return Action::none;
}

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
      } else if (strings_ && b == dcs_introducer) {
        begin_string(StringKind::dcs);
      } else if (strings_ && b == osc_introducer) {
        begin_string(StringKind::osc);
      } else if (strings_ && b == apc_introducer) {
        begin_string(StringKind::apc);
      } else if (strings_ && b == pm_introducer) {
        begin_string(StringKind::pm);
      } else {
        state_ = b == c0::esc ? State::escape : State::ground;
      }
      return Action::none;

    case State::csi_start:
      if (is_private(b)) {
        seq_.private_marker = true;
        seq_.marker = static_cast<char>(b);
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
        seq_.intermediate_byte = static_cast<char>(b);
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
        if (strings_ && !seq_.private_marker && !seq_.intermediate) {
          if (b == '|') {  // the BBS terminals' own music introducer
            begin_string(StringKind::music);
            return Action::none;
          }
          if (b == 'M' && seq_.count == 0) {
            state_ = State::after_csi_m;
            return Action::none;
          }
        }
        return Action::dispatch;
      }
      // Not part of any sequence: the sequence is dropped together with this byte.
      state_ = b == c0::esc ? State::escape : State::ground;
      return Action::none;

    case State::after_csi_m:
      if (opens_music(b)) {
        // The M is the music's first command's as well ("MF", foreground): kept with the body.
        begin_string(StringKind::music);
        body_.push_back('M');
        body_.push_back(b);
        return Action::none;
      }
      state_ = State::ground;
      return Action::dispatch_and_refeed;

    case State::string:
    case State::string_escape:
      return string_byte(b);
  }
  return Action::none;
}

}  // namespace pc
