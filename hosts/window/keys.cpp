#include "hosts/window/keys.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "hosts/key_table.h"
#include "pc/utf8.h"

namespace hosts::window {

namespace {

using Kind = KeyPress::Kind;

KeyPress stroke(pc::Keystroke k, bool swallow_text = false) {
  return {Kind::keystroke, k, swallow_text};
}
KeyPress stroke(Key k) {
  return stroke(keystroke(k));
}

// The keys that come as presses, whatever the modifiers: by their place on the keyboard.
std::optional<Key> named_key(SDL_Scancode scancode, bool num_lock) {
  switch (scancode) {
    case SDL_SCANCODE_UP:
      return Key::up;
    case SDL_SCANCODE_DOWN:
      return Key::down;
    case SDL_SCANCODE_LEFT:
      return Key::left;
    case SDL_SCANCODE_RIGHT:
      return Key::right;
    case SDL_SCANCODE_HOME:
      return Key::home;
    case SDL_SCANCODE_END:
      return Key::end;
    case SDL_SCANCODE_PAGEUP:
      return Key::page_up;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::page_down;
    case SDL_SCANCODE_INSERT:
      return Key::insert;
    case SDL_SCANCODE_DELETE:
      return Key::del;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      return Key::enter;
    case SDL_SCANCODE_ESCAPE:
      return Key::escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::backspace;
    case SDL_SCANCODE_TAB:
      return Key::tab;
    default:
      break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return function_key(scancode - SDL_SCANCODE_F1 + 1);
  if (num_lock) return std::nullopt;  // the keypad types digits, which come as text
  switch (scancode) {
    case SDL_SCANCODE_KP_8:
      return Key::up;
    case SDL_SCANCODE_KP_2:
      return Key::down;
    case SDL_SCANCODE_KP_4:
      return Key::left;
    case SDL_SCANCODE_KP_6:
      return Key::right;
    case SDL_SCANCODE_KP_7:
      return Key::home;
    case SDL_SCANCODE_KP_1:
      return Key::end;
    case SDL_SCANCODE_KP_9:
      return Key::page_up;
    case SDL_SCANCODE_KP_3:
      return Key::page_down;
    case SDL_SCANCODE_KP_0:
      return Key::insert;
    case SDL_SCANCODE_KP_PERIOD:
      return Key::del;
    default:
      return std::nullopt;
  }
}

// The letter or digit a key types in the layout, if it is one.
std::optional<char32_t> letter_or_digit(SDL_Keycode sym) {
  if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)) return static_cast<char32_t>(sym);
  return std::nullopt;
}

}  // namespace

KeyPress key_press(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_LALT) != 0;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  if (key.scancode == SDL_SCANCODE_F11 ||
      (alt && (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER)))
    return {Kind::toggle_fullscreen, {}, false};
  if (ctrl && key.scancode == SDL_SCANCODE_F12) return {Kind::toggle_sound, {}, false};
  if (const auto named = named_key(key.scancode, (key.mod & KMOD_NUM) != 0)) {
    if (*named == Key::tab && shift) return stroke(Key::back_tab);
    return stroke(ctrl ? hosts::with_ctrl(*named) : *named);
  }
  const auto character = letter_or_digit(key.sym);
  if (ctrl && character && *character >= 'a') {
    if (*character == 'c') return {Kind::break_key, {}, true};
    return stroke(pc::plain_key(static_cast<std::uint8_t>(*character & 0x1F)), true);
  }
  if (ctrl && key.sym == SDLK_2) return stroke(keystroke(Key::ctrl_at), true);
  if (alt && !ctrl && character) {
    if (const auto k = alt_keystroke(*character)) return stroke(*k, true);
  }
  return {};
}

std::vector<pc::Keystroke> wheel_keys(int notches_across, int notches_down) {
  std::vector<pc::Keystroke> keys;
  const auto repeat = [&](int notches, Key less, Key more) {
    const Key k = notches < 0 ? less : more;
    for (int i = 0; i < std::min(std::abs(notches), 10) * rows_a_notch; ++i) keys.push_back(keystroke(k));
  };
  repeat(notches_down, Key::up, Key::down);
  repeat(notches_across, Key::left, Key::right);
  return keys;
}

void Drag::press(int x, int y) {
  pressed_ = true;
  x_ = x;
  y_ = y;
}

std::vector<pc::Keystroke> Drag::move(int x, int y, int cell_width, int cell_height) {
  std::vector<pc::Keystroke> keys;
  if (!pressed_ || cell_width <= 0 || cell_height <= 0) return keys;
  // Dragged up, the piece goes up: the view moves down, as a hand moves paper.
  const int rows = (y_ - y) / cell_height;
  const int columns = (x_ - x) / cell_width;
  for (int i = 0; i < std::min(std::abs(rows), 50); ++i)
    keys.push_back(keystroke(rows > 0 ? Key::down : Key::up));
  for (int i = 0; i < std::min(std::abs(columns), 50); ++i)
    keys.push_back(keystroke(columns > 0 ? Key::right : Key::left));
  y_ -= rows * cell_height;
  x_ -= columns * cell_width;
  return keys;
}

std::vector<pc::Keystroke> typed(std::string_view utf8) {
  std::u32string characters;
  std::size_t bad = 0;
  pc::utf8::decode(utf8, characters, bad);  // SDL's text is well formed; what decodes is typed
  std::vector<pc::Keystroke> keys;
  for (const char32_t c : characters) {
    if (c < 0x20 || c == 0x7F) continue;  // control characters come as key presses
    if (const auto k = character_keystroke(c)) keys.push_back(*k);
  }
  return keys;
}

}  // namespace hosts::window
