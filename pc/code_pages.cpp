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

constexpr std::array<int, upper_halves.size() + 1> numbers = [] {
  std::array<int, upper_halves.size() + 1> n{437};
  for (std::size_t i = 0; i < upper_halves.size(); ++i) n[i + 1] = upper_halves[i].number;
  return n;
}();

constexpr std::array<Table, upper_halves.size()> tables = [] {
  std::array<Table, upper_halves.size()> t{};
  for (std::size_t i = 0; i < upper_halves.size(); ++i) t[i] = with_upper_half(*upper_halves[i].characters);
  return t;
}();
}  // namespace

std::span<const int> known() {
  return numbers;
}

const Table* to_unicode(int number) {
  if (number == 437) return &cp437::to_unicode;
  for (std::size_t i = 0; i < upper_halves.size(); ++i) {
    if (upper_halves[i].number == number) return &tables[i];
  }
  return nullptr;
}

}  // namespace pc::code_pages
