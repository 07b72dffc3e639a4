// SAUCE: the record of 128 bytes that art editors append to a file, with an optional block of comment
// lines before it and an end-of-file byte (0x1A) before both, so that DOS's TYPE stops short of them.
//
//   offset size  field
//        0    5  "SAUCE"
//        5    2  version, "00"
//        7   35  title            text fields: code page 437, padded with spaces or NULs
//       42   20  author
//       62   20  group
//       82    8  date, CCYYMMDD
//       90    4  file size, little-endian: the data's bytes without the EOF byte, comments and record
//       94    1  data type (DataType)
//       95    1  file type: its meaning follows the data type (for BinaryText, the width / 2)
//       96    8  TInfo1-4, little-endian words, as the data and file type define them
//      104    1  the number of comment lines
//      105    1  flags: bit 0 non-blink (iCE colours), bits 1-2 letter spacing (1: 8 pixels, 2: 9),
//                bits 3-4 aspect ratio (1: legacy, stretched as on a 4:3 monitor, 2: square pixels)
//      106   22  TInfoS: a font name, ended by a NUL or the field's end
//   Comment block: "COMNT", then the lines of 64 bytes each.
//
// Leniency, for the ways real files are known to be wrong, each repair a line in `notes`: no end-of-file
// byte before the record; a comment count that the block before the record does not match (the lines
// that are there are taken); a file size that disagrees with the data; flags of the values no meaning
// is given to; a version other than "00" (read as "00").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace art {

enum class DataType : std::uint8_t {
  none = 0,
  character = 1,
  bitmap = 2,
  vector = 3,
  audio = 4,
  binary_text = 5,
  xbin = 6,
  archive = 7,
  executable = 8,
};

// The file types of DataType::character.
enum class CharacterType : std::uint8_t {
  ascii = 0,
  ansi = 1,
  ansimation = 2,
  rip = 3,
  pcboard = 4,
  avatar = 5,
  html = 6,
  source = 7,
  tundra = 8,
};

enum class LetterSpacing : std::uint8_t { unsaid, eight, nine };
enum class AspectRatio : std::uint8_t { unsaid, legacy, square };

inline constexpr std::size_t sauce_record_bytes = 128;
inline constexpr std::size_t sauce_comment_bytes = 64;
inline constexpr std::uint8_t end_of_file = 0x1A;

struct Sauce {
  std::string version;  // "00"
  std::string title;    // each text field's code page 437 bytes, trailing spaces and NULs trimmed
  std::string author;
  std::string group;
  std::string date;
  std::uint32_t file_size = 0;
  DataType data_type = DataType::none;
  std::uint8_t file_type = 0;
  std::array<std::uint16_t, 4> tinfo{};
  std::uint8_t flags = 0;  // the byte as it is; decoded below
  bool ice_colours = false;
  LetterSpacing letter_spacing = LetterSpacing::unsaid;
  AspectRatio aspect_ratio = AspectRatio::unsaid;
  std::string font_name;
  std::vector<std::string> comments;  // each line trimmed as the text fields are

  bool is_character(CharacterType t) const {
    return data_type == DataType::character && file_type == static_cast<std::uint8_t>(t);
  }
  // The width and height in character cells, where the data and file type define them (character
  // files but RIP and HTML and source, BinaryText's width, XBin); 0 in a field means unsaid.
  std::optional<int> columns() const;
  std::optional<int> rows() const;
};

struct SauceRead {
  std::optional<Sauce> sauce;
  std::size_t data_end = 0;  // where the art's data ends: before the EOF byte, comments and record
  std::vector<std::string> notes;
};

SauceRead read_sauce(std::span<const std::uint8_t> file);

// The scan lines of a character cell in the PC font a SAUCE font name stands for ("IBM VGA50" is the
// VGA's 8x8, "IBM EGA" 8x14, and so on, with or without a code page after the name, in any case and
// with spaces around it), from the one table of names (pc/font_names.h); nothing for a name of another
// machine's font or none.
std::optional<int> cell_height_of_font(std::string_view font_name);

}  // namespace art
