#include "art/sauce.h"

#include <algorithm>

#include "art/reading.h"
#include "pc/font_names.h"

namespace art {

namespace {

constexpr std::string_view record_id = "SAUCE";
constexpr std::string_view comment_id = "COMNT";
constexpr std::size_t most_comment_lines = 255;

// The fields' offsets in the record.
constexpr std::size_t at_version = 5;
constexpr std::size_t at_title = 7;
constexpr std::size_t at_author = 42;
constexpr std::size_t at_group = 62;
constexpr std::size_t at_date = 82;
constexpr std::size_t at_file_size = 90;
constexpr std::size_t at_data_type = 94;
constexpr std::size_t at_file_type = 95;
constexpr std::size_t at_tinfo = 96;
constexpr std::size_t at_comment_count = 104;
constexpr std::size_t at_flags = 105;
constexpr std::size_t at_font_name = 106;

bool holds(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  return at <= bytes.size() && starts_with(bytes.subspan(at), text);
}

// A text field's bytes without the spaces and NULs that pad it.
std::string text(std::span<const std::uint8_t> field) {
  std::size_t n = field.size();
  while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == 0)) --n;
  return {field.begin(), field.begin() + static_cast<std::ptrdiff_t>(n)};
}

// A field of two bits of the flags: 0 unsaid, 1 and 2 its two meanings, 3 none (noted, taken as unsaid).
template <typename Meaning>
Meaning two_bits(std::uint8_t flags, int shift, Meaning one, Meaning two, const char* field,
                 std::vector<std::string>& notes) {
  const int value = (flags >> shift) & 3;
  if (value == 3)
    notes.push_back(std::string("SAUCE flags: ") + field + " 3 has no meaning, taken as unsaid");
  return value == 1 ? one : value == 2 ? two : Meaning::unsaid;
}

void decode_flags(Sauce& s, std::vector<std::string>& notes) {
  s.ice_colours = (s.flags & 0x01) != 0;
  s.letter_spacing = two_bits(s.flags, 1, LetterSpacing::eight, LetterSpacing::nine, "letter spacing", notes);
  s.aspect_ratio = two_bits(s.flags, 3, AspectRatio::legacy, AspectRatio::square, "aspect ratio", notes);
}

// The comment block before the record at `record_at`: where the record says it starts, else the one
// nearest the record that is there. Returns where the block starts (record_at where there is none).
std::size_t read_comments(std::span<const std::uint8_t> file, std::size_t record_at, std::size_t said,
                          Sauce& s, std::vector<std::string>& notes) {
  const auto block_at = [&](std::size_t lines) -> std::optional<std::size_t> {
    const std::size_t bytes = comment_id.size() + lines * sauce_comment_bytes;
    if (bytes > record_at || !holds(file, record_at - bytes, comment_id)) return std::nullopt;
    return record_at - bytes;
  };
  std::size_t lines = said;
  std::optional<std::size_t> start = said > 0 ? block_at(said) : std::nullopt;
  for (std::size_t n = 1; !start && n <= most_comment_lines; ++n) {
    if ((start = block_at(n))) lines = n;
  }
  if (!start) {
    if (said > 0) {
      notes.push_back("SAUCE says " + std::to_string(said) +
                      " comment lines and no comment block is there: none taken");
    }
    return record_at;
  }
  if (lines != said) {
    notes.push_back("SAUCE says " + std::to_string(said) + " comment lines and the block holds " +
                    std::to_string(lines) + ": the " + std::to_string(lines) + " taken");
  }
  for (std::size_t k = 0; k < lines; ++k) {
    s.comments.push_back(
        text(file.subspan(*start + comment_id.size() + k * sauce_comment_bytes, sauce_comment_bytes)));
  }
  return *start;
}

}  // namespace

std::optional<int> Sauce::columns() const {
  switch (data_type) {
    case DataType::character:
      if (file_type == static_cast<std::uint8_t>(CharacterType::rip) ||
          file_type > static_cast<std::uint8_t>(CharacterType::tundra) ||
          file_type == static_cast<std::uint8_t>(CharacterType::html) ||
          file_type == static_cast<std::uint8_t>(CharacterType::source)) {
        return std::nullopt;
      }
      [[fallthrough]];
    case DataType::xbin:
      if (tinfo[0] == 0) return std::nullopt;
      return tinfo[0];
    case DataType::binary_text:
      if (file_type == 0) return std::nullopt;
      return file_type * 2;
    default:
      return std::nullopt;
  }
}

std::optional<int> Sauce::rows() const {
  if (data_type == DataType::binary_text || !columns() || tinfo[1] == 0) return std::nullopt;
  return tinfo[1];
}

SauceRead read_sauce(std::span<const std::uint8_t> file) {
  SauceRead read;
  read.data_end = file.size();
  if (file.size() < sauce_record_bytes || !holds(file, file.size() - sauce_record_bytes, record_id)) {
    return read;
  }
  const std::size_t record_at = file.size() - sauce_record_bytes;
  const auto r = file.subspan(record_at);
  Sauce s;
  s.version = text(r.subspan(at_version, 2));
  if (s.version != "00") read.notes.push_back("SAUCE version \"" + s.version + "\" read as version 00");
  s.title = text(r.subspan(at_title, 35));
  s.author = text(r.subspan(at_author, 20));
  s.group = text(r.subspan(at_group, 20));
  s.date = text(r.subspan(at_date, 8));
  s.file_size = static_cast<std::uint32_t>(le16(r, at_file_size) | le16(r, at_file_size + 2) << 16);
  s.data_type = static_cast<DataType>(r[at_data_type]);
  s.file_type = r[at_file_type];
  for (std::size_t k = 0; k < s.tinfo.size(); ++k) s.tinfo[k] = le16(r, at_tinfo + 2 * k);
  s.flags = r[at_flags];
  decode_flags(s, read.notes);
  const auto font = r.subspan(at_font_name, 22);
  s.font_name =
      text(font.first(static_cast<std::size_t>(std::find(font.begin(), font.end(), 0) - font.begin())));

  std::size_t end = read_comments(file, record_at, r[at_comment_count], s, read.notes);
  if (end > 0 && file[end - 1] == end_of_file) {
    --end;
  } else {
    read.notes.push_back("no end-of-file byte before the SAUCE record");
  }
  if (s.file_size != end) {
    read.notes.push_back("SAUCE gives the file size as " + std::to_string(s.file_size) +
                         " bytes; the data has " + std::to_string(end));
  }
  read.data_end = end;
  read.sauce = std::move(s);
  return read;
}

std::optional<int> cell_height_of_font(std::string_view name) {
  const int height = pc::font_named(name).cell_height;
  if (height == 0) return std::nullopt;
  return height;
}

}  // namespace art
