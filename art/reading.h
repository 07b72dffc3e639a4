// What the readers of art/readers.h share: the SAUCE record taken off a file and applied to the piece,
// a width from it, and the fields of binary headers read within the file's bounds.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "art/piece.h"

namespace art {

using Bytes = std::span<const std::uint8_t>;

// Whether the bytes start with `mark` (a format's own bytes at the head of its files).
inline bool starts_with(Bytes data, std::string_view mark) {
  return data.size() >= mark.size() &&
         std::equal(mark.begin(), mark.end(), data.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// A piece begun from a file: its SAUCE record (with the notes of its repairs), the flags and font name
// the record gives, and the file's data without the record, comments and end-of-file byte. A data that
// does not start with the format's `mark`, where it has one, is refused.
struct Begun {
  Piece piece;
  Bytes data;
};
Begun begin_piece(Format format, Bytes file, std::string_view mark = {});

// The width SAUCE gives, if it is one the canvas can have; else `fallback`, with a note where SAUCE
// gave one it cannot.
int width_from_sauce(Piece& piece, int fallback);

// Refuses a file that ends before `at + n`, saying what it ends inside of.
void need(Bytes data, std::size_t at, std::size_t n, const std::string& what);

inline std::uint16_t le16(Bytes b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t be32(Bytes b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The piece's palette from colours of three 6-bit components at `at`: entry i is the file's colour
// entries[i]. Each component keeps its low 6 bits, as the DAC keeps them (noted where any is above 63).
inline constexpr std::array<std::uint8_t, 16> first_16 = {0, 1, 2,  3,  4,  5,  6,  7,
                                                          8, 9, 10, 11, 12, 13, 14, 15};
void read_palette(Bytes data, std::size_t at, const std::array<std::uint8_t, 16>& entries, Piece& piece);

// `count` glyphs of `height` rows from `at`: the piece's own font, and its cell height.
void read_font(Bytes data, std::size_t at, int height, int count, Piece& piece);

}  // namespace art
