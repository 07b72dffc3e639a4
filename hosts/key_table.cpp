#include "hosts/key_table.h"

#include <array>
#include <utility>

#include "pc/cp437.h"
#include "pc/host.h"

namespace hosts {

namespace {

// Scan codes, in the order of `Key`, for the extended keys.
constexpr std::array<std::uint8_t, 30> extended_scans = {
    0x48, 0x50, 0x4B, 0x4D,                                      // up down left right
    0x47, 0x4F, 0x49, 0x51,                                      // home end page up page down
    0x52, 0x53,                                                  // insert delete
    0x0F, 0x03,                                                  // back tab, Ctrl-@
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44,  // F1-F10
    0x85, 0x86,                                                  // F11 F12
    0x73, 0x74, 0x77, 0x75, 0x84, 0x76,                          // Ctrl: left right home end page up down
};

static_assert(extended_scans.size() == static_cast<std::size_t>(Key::ctrl_page_down) + 1);

// Alt with a letter gives the letter key's scan code, with a digit 0x78-0x81.
constexpr std::array<std::uint8_t, 26> alt_letter_scans = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

pc::Keystroke keystroke(Key key) {
  switch (key) {
    case Key::enter:
      return pc::plain_key(0x0D);
    case Key::escape:
      return pc::plain_key(0x1B);
    case Key::backspace:
      return pc::plain_key(0x08);
    case Key::tab:
      return pc::plain_key(0x09);
    default:
      return pc::extended_key(extended_scans[static_cast<std::size_t>(key)]);
  }
}

Key function_key(int n) {
  return static_cast<Key>(static_cast<int>(Key::f1) + n - 1);
}

Key with_ctrl(Key key) {
  switch (key) {
    case Key::left:
      return Key::ctrl_left;
    case Key::right:
      return Key::ctrl_right;
    case Key::home:
      return Key::ctrl_home;
    case Key::end:
      return Key::ctrl_end;
    case Key::page_up:
      return Key::ctrl_page_up;
    case Key::page_down:
      return Key::ctrl_page_down;
    default:
      return key;
  }
}

std::optional<pc::Keystroke> alt_keystroke(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
    return pc::extended_key(alt_letter_scans[static_cast<std::size_t>((c | 0x20) - 'a')]);
  if (c >= '0' && c <= '9')
    return pc::extended_key(static_cast<std::uint8_t>(c == '0' ? 0x81 : 0x78 + (c - '1')));
  return std::nullopt;
}

std::optional<pc::Keystroke> character_keystroke(char32_t c) {
  if (c < 0x80) return pc::plain_key(static_cast<std::uint8_t>(c));
  const auto b = pc::cp437::from_unicode(c);
  if (b && *b >= 0x80) return pc::plain_key(*b);
  return std::nullopt;
}

bool deliver(const KeyPress& press, pc::KeyboardBuffer& buffer) {
  switch (press.kind) {
    case KeyPress::Kind::keystroke:
      buffer.push(press.key);
      return false;
    case KeyPress::Kind::break_key:
      throw pc::ProgramEnd{pc::break_status};
    case KeyPress::Kind::toggle_fullscreen:
    case KeyPress::Kind::toggle_sound:
      return true;
    case KeyPress::Kind::none:
      return false;
  }
  return false;
}

std::optional<pc::Keystroke> KeyCodeReader::take(std::uint8_t byte) {
  if (std::exchange(extended_, false)) return pc::extended_key(byte);
  if (byte == 0) {
    extended_ = true;
    return std::nullopt;
  }
  return pc::plain_key(byte);
}

}  // namespace hosts
