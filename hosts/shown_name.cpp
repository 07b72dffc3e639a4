#include "hosts/shown_name.h"

#include <cstdio>

#include "pc/utf8.h"

namespace hosts {

namespace {

bool escaped_character(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

void append_hex(std::string& out, const char* form, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, form, value);
  out += text;
}

}  // namespace

std::string shown_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name.front());
    if (byte < 0x80) {
      switch (byte) {
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case 0x1B:
          out += "\\e";
          break;
        case '\\':
          out += "\\\\";
          break;
        default:
          if (byte < 0x20 || byte == 0x7F) {
            append_hex(out, "\\x%02x", byte);
          } else {
            out += static_cast<char>(byte);
          }
      }
      name.remove_prefix(1);
      continue;
    }
    const pc::utf8::Decoded d = pc::utf8::decode_one(name);
    if (d.kind != pc::utf8::Decoded::Kind::character) {
      for (std::size_t i = 0; i < d.length; ++i)
        append_hex(out, "\\x%02x", static_cast<unsigned char>(name[i]));
    } else if (escaped_character(d.value)) {
      append_hex(out, "\\u{%04x}", static_cast<unsigned>(d.value));
    } else {
      out.append(name.substr(0, d.length));
    }
    name.remove_prefix(d.length);
  }
  return out;
}

}  // namespace hosts
