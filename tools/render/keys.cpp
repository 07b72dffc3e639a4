#include "tools/render/keys.h"

#include <stdexcept>

namespace render_tool {

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string parse_keys(std::string_view escaped) {
  std::string keys;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      keys += escaped[i];
      continue;
    }
    const std::size_t at = i;
    if (++i >= escaped.size()) throw std::invalid_argument("a lone \\ at the end of the keys");
    switch (escaped[i]) {
      case 'x': {
        const int high = i + 1 < escaped.size() ? hex_digit(escaped[i + 1]) : -1;
        const int low = i + 2 < escaped.size() ? hex_digit(escaped[i + 2]) : -1;
        if (high < 0 || low < 0) {
          throw std::invalid_argument("\\x needs two hex digits, at offset " + std::to_string(at) +
                                      " of the keys");
        }
        keys += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      case '0':
        keys += '\0';
        break;
      case 'r':
        keys += '\r';
        break;
      case 'n':
        keys += '\n';
        break;
      case 't':
        keys += '\t';
        break;
      case 'e':
        keys += '\x1b';
        break;
      case '\\':
        keys += '\\';
        break;
      default:
        throw std::invalid_argument("unknown escape \\" + std::string(1, escaped[i]) + " at offset " +
                                    std::to_string(at) + " of the keys");
    }
  }
  return keys;
}

}  // namespace render_tool
