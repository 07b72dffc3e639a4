// The content readers: art in the files that ANSI editors and paint programs save, read and checked
// into the programs' records. The content compiler writes the records out as C++ (sources.h); the render
// tool and the fuzz targets use the readers alone.
//
//   menu screen   a BIN file: 4000 bytes, 80x25 cells of character then attribute. A SAUCE record
//                 (with its comment block and the end-of-file byte before it) after the 4000 bytes is
//                 dropped, as editors append one.
//   catalogue     a UTF-8 text file of exactly 25 lines, each turned into code page 437 and padded with
//                 spaces to 48 columns; a line longer than 48 columns is refused. Line ends may be LF or
//                 CR LF; a byte order mark at the start is skipped.
//   pieces        ANSI files: without the SAUCE record an editor appends, its comment block and the
//                 end-of-file byte 0x1A that opens them, the bytes up to and including the first 0x1A
//                 left (several pieces end with one of their own, and the console is given it); then the
//                 "$" that ends a screen text. A "$" inside is refused, since printing would stop there,
//                 and so is anything after that first 0x1A that is not a SAUCE record, since it would
//                 never be shown. A piece that ends with its own 0x1A and carries a record has two.
//   advert screens as pieces, and each must open with ESC "[40m" ESC "[2J".
//   pictures      PNG files of 320x200 pixels as paint programs save them: indexed (a palette of at most
//                 256 entries, any bit depth) or 8-bit greyscale, read as indexed with a grey palette.
//                 Each pixel is its palette index, row 0 first; each 8-bit palette component becomes the
//                 DAC's 6 bits by rounding, so a 6-bit palette saved as c << 2 | c >> 4 comes back exactly.
//                 A palette of fewer than 256 entries is padded with black. Transparency and every
//                 ancillary chunk are ignored: the VGA has neither.
//   Texts are at most 1 MiB with their "$": the build checks every text for its "$" at compile time, one
//   step a byte, and far smaller art than that already fills hundreds of screens.
//
// Catalogue rows 0, 7, 10, 13, 16 and 20 are group headers, all others pieces:
//   header: n dashes, the title, then n or n+1 dashes, filling the 48 columns (n >= 1), so the title is
//           centred with the odd dash on the right. The title is "ANSI art by " and the artist's name,
//           with one space before and after it or with none; the name neither starts nor ends with a
//           space or a dash.
//   piece:  a code of 1-8 characters left-aligned in columns 1-9, ": " in columns 10-11, then a
//           description of up to 37 characters starting in column 12.
//
// Every refusal is an Error naming the file and the byte offset or row.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/platform.h"
#include "pc/dac.h"
#include "pc/video.h"
#include "viewer/viewer.h"

namespace content {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t largest_text = 1 << 20;
// The largest file read at all: a text of 1 MiB with the longest comment block and SAUCE record an
// editor can add, or a picture with room for a paint program's extra chunks, fits well within it.
inline constexpr std::size_t largest_file = 4 << 20;
inline constexpr std::array<std::size_t, 6> header_rows = {0, 7, 10, 13, 16, 20};
inline constexpr std::size_t piece_count = viewer::catalogue_rows - header_rows.size();

// The records are the programs' own: the viewer's menu screen and catalogue, and the intro's picture
// as one block, the frame buffer's pixels then the palette of 256 entries of R, G, B (each 0..63).
using MenuScreen = viewer::MenuScreen;
using CatalogueEntry = viewer::CatalogueEntry;
using Catalogue = viewer::Catalogue;
using PictureRecord = std::array<std::uint8_t, pc::frame_buffer_bytes + std::tuple_size_v<common::Palette>>;

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool is_header_row(std::size_t index);
// A catalogue row in quotes, its code page 437 characters as UTF-8.
std::string shown_row(const CatalogueEntry& entry);

// A content file's bytes; refuses, naming it, what is missing, not a regular file (a directory given
// by mistake), or larger than largest_file, before reading it.
Bytes read_file(const std::filesystem::path& path);

// What an editor's file carries before the end-of-file byte that opens its SAUCE record (an ANSI
// file's text up to its first 0x1A of its own, a BIN file's cells).
std::span<const std::uint8_t> ans_body(std::span<const std::uint8_t> file);
std::span<const std::uint8_t> bin_body(std::span<const std::uint8_t> file);

// Each takes the name to use in messages and the file's bytes, and throws Error on a refusal.
Bytes screen_text_of(const std::string& name, std::span<const std::uint8_t> file);
Bytes advert_screen_of(const std::string& name, std::span<const std::uint8_t> file);
MenuScreen menu_screen_of(const std::string& name, std::span<const std::uint8_t> file);
Catalogue catalogue_of(const std::string& name, std::string_view file);
PictureRecord picture_of(const std::string& name, std::span<const std::uint8_t> file);

// An 8-bit colour component as the DAC's 6 bits, rounded to the nearest.
constexpr std::uint8_t dac_component(std::uint8_t c8) {
  return pc::narrow_component(c8);
}

}  // namespace content
