// The registry of art formats: one row a format, made from art/formats.txt at build time, which the
// readers' dispatch (art/readers.h), the formats' names, the help texts, the manual pages and the fuzz
// targets all come from. A new format is a line there and its reader (art::read_NAME).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "art/piece.h"
#include "art/sauce.h"
#include "art/text_stream.h"

namespace art {

struct FormatRow {
  Format format = Format::ansi;
  std::string_view name;        // as people call it ("XBin")
  std::string_view extensions;  // the endings that say it, lower case, each after a space: ".ans .asc"
  std::string_view mark;        // the bytes its files start with; empty: none
  // Where it has no mark but a shape of its own: whether a file has that shape.
  bool (*shaped)(std::span<const std::uint8_t> file) = nullptr;
  DataType sauce_data = DataType::none;  // the SAUCE data type that says it; none: SAUCE does not
  int sauce_file = -1;                   // and the file type, where the data type has several; -1 any
  // Its reader; `columns`, where more than 0, stands in for the width SAUCE gives a format that takes one.
  Piece (*read)(std::span<const std::uint8_t> file, int columns) = nullptr;
  // Its stream (art/text_stream.h), where the player draws it as its bytes arrive; null for a format of
  // cells, which arrives cell by cell.
  std::unique_ptr<TextStream> (*open_stream)(int width) = nullptr;
};

// Every format, in the table's order; the first is the format of a file nothing else claims.
std::span<const FormatRow> formats();
const FormatRow& row_of(Format format);

// The extension of a file's name (from the last dot of its last part) in lower case, as the formats'
// extensions are written; empty where it has none.
std::string extension_of(std::string_view name);

// Whether `extension` (lower case, as extension_of gives it) is one of the row's.
bool has_extension(const FormatRow& row, std::string_view extension);

}  // namespace art
