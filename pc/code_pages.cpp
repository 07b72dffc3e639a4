#include "pc/code_pages.h"

#include "pc/cp437.h"

namespace pc::code_pages {

namespace {
#include "pc/code_pages.inc"  // the upper halves, written by tools/fontgen/code_pages.py

constexpr Table with_upper_half(const std::array<char32_t, 128>& upper) {
  Table table{};
  for (std::size_t b = 0; b < 128; ++b) table[b] = cp437::to_unicode[b];
  for (std::size_t b = 128; b < 256; ++b) table[b] = upper[b - 128];
  return table;
}

constexpr std::array<int, 5> numbers = {437, 850, 857, 865, 866};
constexpr Table table_850 = with_upper_half(upper_half_850);
constexpr Table table_857 = with_upper_half(upper_half_857);
constexpr Table table_865 = with_upper_half(upper_half_865);
constexpr Table table_866 = with_upper_half(upper_half_866);
}  // namespace

std::span<const int> known() {
  return numbers;
}

const Table* to_unicode(int number) {
  switch (number) {
    case 437:
      return &cp437::to_unicode;
    case 850:
      return &table_850;
    case 857:
      return &table_857;
    case 865:
      return &table_865;
    case 866:
      return &table_866;
    default:
      return nullptr;
  }
}

}  // namespace pc::code_pages
