// Screen texts: byte strings ended by "$", written to the console through DOS's print-string service,
// where the ANSI driver turns their escape sequences into colours and cursor moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace common {

inline constexpr std::uint8_t text_terminator = '$';

// A record that knows its own extent. It can only be made from a constant array that holds a "$",
// so printing always stops inside the record.
class ScreenText {
 public:
  template <std::size_t N>
  consteval ScreenText(const std::uint8_t (&bytes)[N]) : bytes_(bytes), shown_(shown_length(bytes, N)) {}
  template <std::size_t N>
  consteval ScreenText(const char (&chars)[N])  // a string literal: its closing NUL is not part of it
      : chars_(chars), shown_(shown_length(chars, N - 1)) {}

  // The bytes that are printed: everything before the first "$".
  std::span<const std::uint8_t> shown() const {
    return {bytes_ ? bytes_ : reinterpret_cast<const std::uint8_t*>(chars_), shown_};
  }

 private:
  template <typename Byte>
  static consteval std::size_t shown_length(const Byte* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (static_cast<std::uint8_t>(bytes[i]) == text_terminator) return i;
    }
    throw "a screen text must end with its \"$\"";  // not a constant expression: the build stops here
  }

  const std::uint8_t* bytes_ = nullptr;
  const char* chars_ = nullptr;
  std::size_t shown_ = 0;
};

// Writes the text at the current cursor, in the console's current colours.
void print_text(const ScreenText& text);
// A fresh text mode (clear screen, visible cursor, standard colours), then the text.
void show_text(const ScreenText& text);

}  // namespace common
