// UTF-8, the form the terminal, the page and editors' files speak: appending a character's bytes and
// decoding a text strictly, as outside input must be read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pc::utf8 {

// Appends the UTF-8 form of a code point.
void append(std::string& out, char32_t c);

// Whether `c`, decoded from a sequence of `length` bytes, is a character UTF-8 may carry: the shortest
// form of its value (an overlong C0 83 would smuggle in a control character), no UTF-16 surrogate,
// nothing past U+10FFFF.
constexpr bool valid_value(char32_t c, std::size_t length) {
  constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  return length >= 1 && length <= 4 && c >= least[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The character at the front of `in` (which holds at least a byte).
struct Decoded {
  enum class Kind {
    character,   // `value`, in `length` bytes
    incomplete,  // a character's first `length` bytes, all there are: the rest may follow
    malformed,   // `length` bytes (at least one) that are no character: a bad lead or continuation
                 // byte, or a value that valid_value refuses
  };
  Kind kind = Kind::malformed;
  std::size_t length = 1;
  char32_t value = 0;
};
Decoded decode_one(std::string_view in);

// Decodes UTF-8 into code points; false on malformed input (a bad lead or continuation byte, a sequence
// cut off, or a value that valid_value refuses), with `bad_offset` set to the byte where it went wrong.
bool decode(std::string_view in, std::u32string& out, std::size_t& bad_offset);

}  // namespace pc::utf8
