// Which reader a file goes to: by its own mark, its name, its shape, its SAUCE record, as the
// registry of formats (art/formats.h) says of each.
#include <optional>
#include <string>

#include "art/formats.h"
#include "art/readers.h"
#include "art/reading.h"

namespace art {

namespace {

bool said_by(const FormatRow& row, const Sauce& sauce) {
  return row.sauce_data != DataType::none && sauce.data_type == row.sauce_data &&
         (row.sauce_file < 0 || sauce.file_type == row.sauce_file);
}

// The first format, in the table's order, that `is` holds for.
template <typename Is>
std::optional<Format> first_that(const Is& is) {
  for (const FormatRow& row : formats()) {
    if (is(row)) return row.format;
  }
  return std::nullopt;
}

}  // namespace

Format format_of(std::string_view name, std::span<const std::uint8_t> file) {
  const std::string extension = extension_of(name);
  if (const auto f =
          first_that([&](const FormatRow& r) { return !r.mark.empty() && starts_with(file, r.mark); }))
    return *f;
  if (const auto f = first_that([&](const FormatRow& r) { return has_extension(r, extension); })) return *f;
  if (const auto f = first_that([&](const FormatRow& r) { return r.shaped != nullptr && r.shaped(file); }))
    return *f;
  if (const std::optional<Sauce> sauce = read_sauce(file).sauce) {
    if (const auto f = first_that([&](const FormatRow& r) { return said_by(r, *sauce); })) return *f;
  }
  return formats().front().format;
}

Piece read_piece(std::string_view name, std::span<const std::uint8_t> file, int columns, AnsiRules rules) {
  const Format format = format_of(name, file);
  if (format == Format::ansi) return read_ansi_as(rules, file, columns);
  return row_of(format).read(file, columns);
}

}  // namespace art
