#include "art/formats.h"

#include <cctype>
#include <iterator>
#include <type_traits>

#include "art/readers.h"

namespace art {

namespace {

// A reader as the table holds them: the width given where the format takes one.
template <auto read>
Piece reader(std::span<const std::uint8_t> file, int columns) {
  if constexpr (std::is_invocable_v<decltype(read), std::span<const std::uint8_t>, int>) {
    return read(file, columns);
  } else {
    return read(file);
  }
}

constexpr FormatRow rows[] = {
#include "art/formats.inc"
};
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].format != static_cast<Format>(i)) return false;
      }
      return true;
    }(),
    "the rows in the enum's order, both made from the lines of art/formats.txt");

}  // namespace

std::span<const FormatRow> formats() {
  return rows;
}

const FormatRow& row_of(Format format) {
  return rows[static_cast<std::size_t>(format)];
}

const char* name_of(Format format) {
  return row_of(format).name.data();
}

std::string extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return {};
  std::string extension(name.substr(dot));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

bool has_extension(const FormatRow& row, std::string_view extension) {
  for (std::string_view rest = row.extensions; !rest.empty();) {
    const std::size_t space = rest.find(' ');
    if (rest.substr(0, space) == extension) return true;
    rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  }
  return false;
}

}  // namespace art
