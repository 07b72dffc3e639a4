// Which reader a file goes to: by its own mark, its name, its SAUCE record, its shape.
#include <algorithm>
#include <cctype>
#include <string>

#include "art/readers.h"
#include "art/reading.h"

namespace art {

namespace {

struct Extension {
  std::string_view extension;
  Format format;
};
constexpr Extension extensions[] = {
    {".bin", Format::bin},    {".xb", Format::xbin},     {".adf", Format::adf},    {".idf", Format::idf},
    {".tnd", Format::tundra}, {".pcb", Format::pcboard}, {".avt", Format::avatar}, {".ans", Format::ansi},
    {".asc", Format::ansi},   {".nfo", Format::ansi},    {".diz", Format::ansi},
};

std::optional<Format> by_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return std::nullopt;
  std::string ext(name.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const Extension& e : extensions) {
    if (e.extension == ext) return e.format;
  }
  return std::nullopt;
}

std::optional<Format> by_sauce(Bytes file) {
  const std::optional<Sauce> s = read_sauce(file).sauce;
  if (!s) return std::nullopt;
  if (s->data_type == DataType::xbin) return Format::xbin;
  if (s->data_type == DataType::binary_text) return Format::bin;
  if (s->is_character(CharacterType::pcboard)) return Format::pcboard;
  if (s->is_character(CharacterType::avatar)) return Format::avatar;
  if (s->is_character(CharacterType::tundra)) return Format::tundra;
  return std::nullopt;
}

// ADF has no mark: a version byte of 1, 192 palette bytes of 6 bits, the font, then whole rows of 80 cells.
bool shaped_as_adf(Bytes file) {
  const Bytes data = file.first(read_sauce(file).data_end);
  constexpr std::size_t cells_at = 1 + 192 + 4096;
  constexpr std::size_t row_bytes = 160;
  return data.size() >= cells_at && data[0] == 1 && (data.size() - cells_at) % row_bytes == 0 &&
         std::all_of(data.begin() + 1, data.begin() + 193, [](std::uint8_t c) { return c < 64; });
}

}  // namespace

Format format_of(std::string_view name, std::span<const std::uint8_t> file) {
  if (starts_with(file, "XBIN\x1A")) return Format::xbin;
  if (starts_with(file, "\x18TUNDRA24")) return Format::tundra;
  if (starts_with(file,
                  "\x04"
                  "1.4"))
    return Format::idf;
  if (const auto f = by_extension(name)) return *f;
  if (shaped_as_adf(file)) return Format::adf;
  if (const auto f = by_sauce(file)) return *f;
  return Format::ansi;
}

Piece read_piece(std::string_view name, std::span<const std::uint8_t> file, int columns) {
  switch (format_of(name, file)) {
    case Format::bin:
      return read_bin(file, columns);
    case Format::xbin:
      return read_xbin(file);
    case Format::adf:
      return read_adf(file);
    case Format::idf:
      return read_idf(file);
    case Format::tundra:
      return read_tundra(file);
    case Format::pcboard:
      return read_pcboard(file);
    case Format::avatar:
      return read_avatar(file);
    case Format::ansi:
      break;
  }
  return read_ansi(file, columns);
}

}  // namespace art
