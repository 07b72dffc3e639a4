/*
 * Converts between code points and UTF-8 bytes. decode walks a text by calling decode_one at each
 * offset and stepping by the length it returns, stopping at the first result that is not a
 * character.
 */
#include "pc/utf8.h"

namespace pc::utf8 {

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: the top bits, 3, go into the lead and the low six, 29 hex, into the
    // continuation.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

Decoded decode_one(std::string_view in) {
  const auto lead = static_cast<unsigned char>(in[0]);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    return {Decoded::Kind::character, 1, lead};
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    return {Decoded::Kind::malformed, 1};  // a stray continuation byte or an invalid lead
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= in.size()) return {Decoded::Kind::incomplete, in.size()};
    const auto b = static_cast<unsigned char>(in[i]);
    // The length leaves out the offending byte, which may itself begin a character: E2 41 is
    // malformed with length 1, while E2 82 alone is incomplete.
    if ((b & 0xC0) != 0x80) return {Decoded::Kind::malformed, i};
    c = (c << 6) | (b & 0x3F);
  }
  if (!valid_value(c, length)) return {Decoded::Kind::malformed, length};
  return {Decoded::Kind::character, length, c};
}

bool decode(std::string_view in, std::u32string& out, std::size_t& bad_offset) {
  for (std::size_t i = 0; i < in.size();) {
    const Decoded d = decode_one(in.substr(i));
    // A sequence cut off at the end fails too. The offset is that of its lead byte, and out keeps
    // the characters before it.
    if (d.kind != Decoded::Kind::character) {
      bad_offset = i;
      return false;
    }
    out += d.value;
    i += d.length;
  }
  return true;
}

}  // namespace pc::utf8
