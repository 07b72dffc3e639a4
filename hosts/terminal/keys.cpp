#include "hosts/terminal/keys.h"

#include <algorithm>
#include <array>

#include "hosts/key_table.h"
#include "pc/utf8.h"

namespace hosts::terminal {

namespace {

constexpr std::uint8_t esc = 0x1B;

using hosts::Key;

InputEvent key(pc::Keystroke k) {
  return {InputKind::key, k, {}};
}
InputEvent key(Key k) {
  return key(hosts::keystroke(k));
}
InputEvent key(std::uint8_t code) {
  return key(pc::plain_key(code));
}
InputEvent break_key() {
  return {InputKind::break_key, {}, {}};
}

bool is_letter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

std::optional<InputEvent> alt_key(int c) {
  if (const auto k = hosts::alt_keystroke(static_cast<char32_t>(c))) return key(*k);
  return std::nullopt;
}

// One byte below 0x80 that is not ESC.
std::optional<InputEvent> ascii_key(std::uint8_t b) {
  switch (b) {
    case 0x03:
      return break_key();
    case 0x00:
      return key(Key::ctrl_at);  // Ctrl-@: a plain 0x00 would read as an extended prefix
    case 0x7F:
    case 0x08:
      return key(Key::backspace);
    default:
      return key(b);  // Enter 0x0D, Tab 0x09, Ctrl-letters and printable ASCII as they are
  }
}

// A Unicode character typed: its code page 437 byte, where the PC has one above ASCII.
std::optional<InputEvent> unicode_key(char32_t c) {
  if (c < 0x80) return ascii_key(static_cast<std::uint8_t>(c));
  if (const auto k = hosts::character_keystroke(c)) return key(*k);
  return std::nullopt;
}

// Parameters of a control sequence: `;`-separated, each with `:`-separated parts, -1 where empty.
struct Csi {
  char prefix = 0;  // one of < = > ? when the parameters start with it
  std::vector<std::vector<int>> params;
  bool intermediates = false;
  char final = 0;

  int param(std::size_t i, int fallback) const {
    if (i >= params.size() || params[i].empty() || params[i][0] < 0) return fallback;
    return params[i][0];
  }
  int part(std::size_t i, std::size_t j, int fallback) const {
    if (i >= params.size() || j >= params[i].size() || params[i][j] < 0) return fallback;
    return params[i][j];
  }
};

Csi split_csi(std::string_view body, char final) {
  Csi csi;
  csi.final = final;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') csi.prefix = body[i++];
  std::vector<int> current{-1};
  for (; i < body.size(); ++i) {
    const char c = body[i];
    if (is_digit(c)) {
      int& v = current.back();
      v = (v < 0 ? 0 : v) * 10 + (c - '0');
      if (v > 1'000'000) v = 1'000'000;
    } else if (c == ':') {
      current.push_back(-1);
    } else if (c == ';') {
      csi.params.push_back(current);
      current = {-1};
    } else if (c >= 0x20 && c <= 0x2F) {
      csi.intermediates = true;
    }
  }
  csi.params.push_back(current);
  return csi;
}

std::optional<InputEvent> letter_final_key(char final) {
  switch (final) {
    case 'A':
      return key(Key::up);
    case 'B':
      return key(Key::down);
    case 'C':
      return key(Key::right);
    case 'D':
      return key(Key::left);
    case 'H':
      return key(Key::home);
    case 'F':
      return key(Key::end);
    case 'P':
      return key(hosts::function_key(1));
    case 'Q':
      return key(hosts::function_key(2));
    case 'R':
      return key(hosts::function_key(3));
    case 'S':
      return key(hosts::function_key(4));
    case 'Z':
      return key(Key::back_tab);
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> tilde_key(int code) {
  switch (code) {
    case 1:
    case 7:
      return key(Key::home);
    case 2:
      return key(Key::insert);
    case 3:
      return key(Key::del);
    case 4:
    case 8:
      return key(Key::end);
    case 5:
      return key(Key::page_up);
    case 6:
      return key(Key::page_down);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return key(hosts::function_key(code - 10));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return key(hosts::function_key(code - 11));
    case 23:
    case 24:
      return key(hosts::function_key(code - 12));
    default:
      return std::nullopt;
  }
}

// A key in the kitty keyboard protocol: CSI code[:alternates] ; modifiers[:event] u.
std::optional<InputEvent> kitty_key(const Csi& csi) {
  const int code = csi.param(0, -1);
  const int modifiers = csi.part(1, 0, 1) - 1;
  if (csi.part(1, 1, 1) == 3) return std::nullopt;  // a release
  const bool alt = (modifiers & 2) != 0;
  const bool ctrl = (modifiers & 4) != 0;
  const bool shift = (modifiers & 1) != 0;
  constexpr int kp_enter = 57414, kp_0 = 57399, kp_9 = 57408;
  switch (code) {
    case 27:
      return key(Key::escape);
    case 13:
    case kp_enter:
      return key(Key::enter);
    case 9:
      return shift ? key(Key::back_tab) : key(Key::tab);
    case 8:
    case 127:
      return key(Key::backspace);
    default:
      break;
  }
  if (code >= kp_0 && code <= kp_9) return key(static_cast<std::uint8_t>('0' + code - kp_0));
  if (ctrl && is_letter(code)) {
    if ((code | 0x20) == 'c') return break_key();
    return key(static_cast<std::uint8_t>(code & 0x1F));
  }
  if (alt) return alt_key(code);
  if (code >= 0x20) return unicode_key(static_cast<char32_t>(code));
  return std::nullopt;
}

// A cursor key with Ctrl held (CSI 1 ; 5 D, CSI 5 ; 5 ~: the modifiers less one, bit 2 Ctrl) as the PC
// gives it, and Ctrl-F12 the display's sound key; every other modifier as the key alone, as before.
std::optional<InputEvent> with_modifiers(std::optional<InputEvent> event, const Csi& csi) {
  if (!event || csi.params.size() < 2) return event;
  const int modifiers = csi.param(1, 1) - 1;
  if ((modifiers & 4) == 0) return event;
  if (event->key == hosts::keystroke(hosts::function_key(12)))
    return InputEvent{InputKind::toggle_sound, {}, {}};
  for (const Key k : {Key::left, Key::right, Key::home, Key::end, Key::page_up, Key::page_down}) {
    if (event->key == hosts::keystroke(k)) return key(hosts::with_ctrl(k));
  }
  return event;
}

std::optional<InputEvent> dispatch_csi(const Csi& csi) {
  if (csi.intermediates) return std::nullopt;
  if (csi.prefix == '?') {
    if (csi.final == 'u') return InputEvent{InputKind::keyboard_protocol, {}, {csi.param(0, 0)}};
    if (csi.final == 'c') {
      InputEvent e{InputKind::device_attributes, {}, {}};
      for (std::size_t i = 0; i < csi.params.size(); ++i) e.values.push_back(csi.param(i, 0));
      return e;
    }
    return std::nullopt;
  }
  if (csi.prefix != 0) return std::nullopt;
  switch (csi.final) {
    case '~':
      return with_modifiers(tilde_key(csi.param(0, 0)), csi);
    case 'u':
      return kitty_key(csi);
    case 't':
      if (csi.param(0, 0) == 6 && csi.params.size() >= 3) {
        return InputEvent{InputKind::cell_size, {}, {csi.param(1, 0), csi.param(2, 0)}};
      }
      return std::nullopt;
    case 'R':
      // CSI row ; column R is a cursor report, never asked for; F3 has at most a modifier
      if (csi.params.size() > 1 && csi.param(0, 1) != 1) return std::nullopt;
      return letter_final_key('R');
    default:
      return with_modifiers(letter_final_key(csi.final), csi);
  }
}

struct Step {
  std::size_t consumed = 0;  // 0: cut off, wait for more
  std::optional<InputEvent> event;
  KeyDecoder::Inside inside = KeyDecoder::Inside::nothing;  // what the bytes consumed leave unfinished
};

constexpr Step wait_for_more{};

// The body of a DCS string: a setting report (Ps $ r, then the setting) for the SGR query, or
// nothing. Ps is not trusted to say whether the request was valid (terminals have it both ways):
// a report with no setting in it is the refusal.
std::optional<InputEvent> setting_report(std::string_view body) {
  if (body.size() < 3 || !is_digit(body[0]) || body.substr(1, 2) != "$r") return std::nullopt;
  const std::string_view setting = body.substr(3);
  InputEvent e{InputKind::sgr_report, {}, {}};
  if (setting.empty()) return e;
  if (!setting.ends_with('m')) return std::nullopt;
  int current = -1;
  for (const char c : setting.substr(0, setting.size() - 1)) {
    if (is_digit(c)) {
      current = std::min((current < 0 ? 0 : current) * 10 + (c - '0'), 1'000'000);
    } else if (c == ';' || c == ':') {
      e.values.push_back(current);
      current = -1;
    } else {
      return std::nullopt;
    }
  }
  e.values.push_back(current);
  return e;
}

// ESC then a string introducer: APC, DCS, OSC, SOS or PM, ended by ST (ESC \) or, for OSC, BEL. An ESC
// that starts no ST cancels the string and starts a sequence of its own (a key pressed meanwhile).
Step string_sequence(std::string_view s, bool forced) {
  for (std::size_t i = 2; i < s.size(); ++i) {
    if (s[i] == esc && i + 1 == s.size()) break;  // ST or not: the next read tells
    if (s[i] == esc && s[i + 1] != '\\') return {i, std::nullopt};
    const bool st = s[i] == esc;
    const bool bel = s[i] == 0x07;
    if (!st && !bel) continue;
    const std::size_t end = st ? i + 2 : i + 1;
    if (s[1] == 'P') return {end, setting_report(s.substr(2, i - 2))};
    if (s[1] == '_' && s.size() > 2 && s[2] == 'G') {
      const std::string_view body = s.substr(3, i - 3);
      const auto semi = body.find(';');
      const bool ok = semi != std::string_view::npos && body.substr(semi + 1).starts_with("OK");
      return {end, InputEvent{InputKind::graphics_reply, {}, {ok ? 1 : 0}}};
    }
    return {end, std::nullopt};
  }
  // Longer than any reply: what came is dropped and the rest passed over as it comes, never kept.
  if (s.size() > KeyDecoder::longest_sequence) {
    const bool esc_last = s.back() == esc;
    return {s.size() - (esc_last ? 1 : 0), std::nullopt, KeyDecoder::Inside::string};
  }
  if (!forced) return wait_for_more;
  return {s.size(), std::nullopt};  // a reply cut off for good: dropped, never typed
}

// ESC and whatever follows it.
Step escape_sequence(std::string_view s, bool forced) {
  if (s.size() == 1) return forced ? Step{1, key(esc)} : wait_for_more;
  const auto second = static_cast<std::uint8_t>(s[1]);
  if (second == '[') {
    for (std::size_t i = 2; i < s.size(); ++i) {
      const auto b = static_cast<std::uint8_t>(s[i]);
      if (b >= 0x40 && b <= 0x7E)
        return {i + 1, dispatch_csi(split_csi(s.substr(2, i - 2), static_cast<char>(b)))};
      if (b < 0x20 || b > 0x7E) return {i, std::nullopt};  // malformed: dropped up to the stray byte
    }
    if (s.size() > KeyDecoder::longest_sequence) return {s.size(), std::nullopt, KeyDecoder::Inside::control};
  } else if (second == 'O') {
    for (std::size_t i = 2; i < s.size(); ++i) {
      const auto b = static_cast<std::uint8_t>(s[i]);
      if (is_digit(b) || b == ';') continue;          // a modifier, as some terminals send it
      if (b == 'M') return {i + 1, key(Key::enter)};  // keypad Enter in application mode
      return {i + 1, letter_final_key(static_cast<char>(b))};
    }
  } else if ((second == '_' || second == 'P' || second == ']' || second == 'X' || second == '^') &&
             (s.size() > 2 || !forced)) {
    return string_sequence(s, forced);
  } else if (second == esc) {
    return {1, key(esc)};  // Escape pressed twice
  } else if (second >= 0x80) {
    return {1, std::nullopt};  // Alt with a non-ASCII character: the character alone
  } else {
    if (auto alt = alt_key(second)) return {2, alt};
    return {2, ascii_key(second)};
  }
  if (!forced) return wait_for_more;
  // A sequence that never finished: ESC and its next byte were Alt with that byte.
  if (auto alt = alt_key(second)) return {2, alt};
  return {2, ascii_key(second)};
}

Step utf8_character(std::string_view s, bool forced) {
  // An overlong form (C0 83 spells Ctrl-C), a surrogate or a value past U+10FFFF is no key at all.
  const pc::utf8::Decoded d = pc::utf8::decode_one(s);
  switch (d.kind) {
    case pc::utf8::Decoded::Kind::character:
      return {d.length, unicode_key(d.value)};
    case pc::utf8::Decoded::Kind::incomplete:
      return forced ? Step{d.length, std::nullopt} : wait_for_more;
    case pc::utf8::Decoded::Kind::malformed:
      return {d.length, std::nullopt};
  }
  return {d.length, std::nullopt};
}

Step next_step(std::string_view s, bool forced) {
  const auto b = static_cast<std::uint8_t>(s[0]);
  if (b == esc) return escape_sequence(s, forced);
  if (b >= 0x80) return utf8_character(s, forced);
  return {1, ascii_key(b)};
}

}  // namespace

std::chrono::nanoseconds KeyDecoder::wait() const {
  // A reply cut off between reads is no key pressed: it gets the long wait whatever the protocol.
  const bool reply =
      inside_ != Inside::nothing || (pending_.size() > 2 && pending_[0] == esc &&
                                     std::string_view("_P]X^").find(pending_[1]) != std::string_view::npos);
  return protocol_ || reply ? std::chrono::nanoseconds(protocol_escape_wait)
                            : std::chrono::nanoseconds(escape_wait);
}

std::optional<Instant> KeyDecoder::deadline() const {
  if (pending_.empty()) {
    if (inside_ == Inside::nothing) return std::nullopt;
    return last_byte_ + std::chrono::nanoseconds(protocol_escape_wait);
  }
  return last_byte_ + wait();
}

std::size_t KeyDecoder::pass_over(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (inside_ == Inside::control) {
      if (b >= 0x20 && b <= 0x3F) continue;  // parameters and intermediates
      inside_ = Inside::nothing;
      return b >= 0x40 && b <= 0x7E ? i + 1 : i;  // the final byte ends it; a stray byte is decoded
    }
    if (b == 0x07) {
      inside_ = Inside::nothing;
      return i + 1;
    }
    if (b == esc) {
      if (i + 1 == s.size()) return i;  // ST or a new sequence: the next read tells
      inside_ = Inside::nothing;
      return s[i + 1] == '\\' ? i + 2 : i;
    }
  }
  return s.size();
}

void KeyDecoder::decode(bool forced, std::vector<InputEvent>& out) {
  if (forced && pending_.empty()) inside_ = Inside::nothing;
  std::size_t at = 0;
  while (at < pending_.size()) {
    if (inside_ != Inside::nothing) {
      const std::size_t passed = pass_over(std::string_view(pending_).substr(at));
      at += passed;
      if (inside_ != Inside::nothing && forced) {
        // Silent for the long wait: the sequence was cut off for good, a lone ESC after it with it.
        inside_ = Inside::nothing;
        at = pending_.size();
      }
      if (inside_ != Inside::nothing) break;  // more of it to come
      continue;
    }
    const Step step = next_step(std::string_view(pending_).substr(at), forced);
    if (step.consumed == 0) break;
    at += step.consumed;
    inside_ = step.inside;
    if (step.event) out.push_back(*step.event);
  }
  pending_.erase(0, at);
}

void KeyDecoder::expire(Instant now, std::vector<InputEvent>& out) {
  if (const auto d = deadline(); d && now >= *d) decode(true, out);
}

void KeyDecoder::feed(std::string_view bytes, Instant now, std::vector<InputEvent>& out) {
  expire(now, out);
  pending_.append(bytes);
  last_byte_ = now;
  decode(false, out);
}

}  // namespace hosts::terminal
