#include "hosts/web/keys.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "hosts/key_table.h"
#include "pc/utf8.h"

namespace hosts::web {

namespace {

using Kind = KeyPress::Kind;

constexpr std::array<std::pair<std::string_view, Key>, 14> named_keys = {{
    {"ArrowUp", Key::up},
    {"ArrowDown", Key::down},
    {"ArrowLeft", Key::left},
    {"ArrowRight", Key::right},
    {"Home", Key::home},
    {"End", Key::end},
    {"PageUp", Key::page_up},
    {"PageDown", Key::page_down},
    {"Insert", Key::insert},
    {"Delete", Key::del},
    {"Enter", Key::enter},
    {"Escape", Key::escape},
    {"Backspace", Key::backspace},
    {"Tab", Key::tab},
}};

std::optional<Key> named_key(std::string_view key) {
  for (const auto& [name, k] : named_keys) {
    if (name == key) return k;
  }
  // "F1" to "F12"
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = 0;
    for (const char c : key.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12 && key[1] != '0') return function_key(n);
  }
  return std::nullopt;
}

// The one character `key` is, if it is one: a name ("Shift", "Dead", "Unidentified") is not.
std::optional<char32_t> single_character(std::string_view key) {
  std::u32string characters;
  std::size_t bad = 0;
  if (!pc::utf8::decode(key, characters, bad) || characters.size() != 1) return std::nullopt;
  return characters[0];
}

bool ascii_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool ascii_digit(char32_t c) {
  return c >= '0' && c <= '9';
}

KeyPress stroke(pc::Keystroke k) {
  return {Kind::keystroke, k};
}

}  // namespace

KeyPress key_press(std::string_view key, Modifiers modifiers) {
  if (modifiers.meta) return {};  // the system's and the browser's own shortcuts
  if (const auto named = named_key(key)) {
    if (*named == Key::tab && modifiers.shift) return stroke(keystroke(Key::back_tab));
    return stroke(keystroke(modifiers.ctrl ? hosts::with_ctrl(*named) : *named));
  }
  const auto c = single_character(key);
  if (!c || *c < 0x20 || *c == 0x7F) return {};
  const bool ctrl_only = modifiers.ctrl && !modifiers.alt;
  const bool alt_only = modifiers.alt && !modifiers.ctrl;
  if (ctrl_only && ascii_letter(*c)) {
    if ((*c | 0x20) == 'c') return {Kind::break_key, {}};
    return stroke(pc::plain_key(static_cast<std::uint8_t>(*c & 0x1F)));
  }
  if (ctrl_only && *c == '2') return stroke(keystroke(Key::ctrl_at));
  if (ctrl_only) return {};
  if (alt_only && (ascii_letter(*c) || ascii_digit(*c))) {
    if (const auto k = alt_keystroke(*c)) return stroke(*k);
  }
  if (const auto k = character_keystroke(*c)) return stroke(*k);
  return {};
}

}  // namespace hosts::web
