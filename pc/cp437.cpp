#include "pc/cp437.h"

#include <algorithm>
#include <utility>

namespace pc::cp437 {

namespace {
struct ReverseTable {
  std::array<std::pair<char32_t, std::uint8_t>, 256> entries{};
  ReverseTable() {
    for (unsigned b = 0; b < 256; ++b) entries[b] = {to_unicode[b], static_cast<std::uint8_t>(b)};
    // 0x00 also shows as a blank; the space itself is the byte a U+0020 means.
    entries[0].first = 0xFFFFFFFF;
    std::sort(entries.begin(), entries.end());
  }
};
}  // namespace

std::optional<std::uint8_t> from_unicode(char32_t c) {
  static const ReverseTable table;
  const auto it = std::lower_bound(table.entries.begin(), table.entries.end(), std::pair{c, std::uint8_t{0}});
  if (it != table.entries.end() && it->first == c) return it->second;
  return std::nullopt;
}

}  // namespace pc::cp437
