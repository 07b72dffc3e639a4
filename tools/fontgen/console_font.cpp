#include "tools/fontgen/console_font.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

namespace fontgen {

namespace {

std::vector<std::uint8_t> read_gzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open");
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 4096> buffer{};
  for (;;) {
    const int n = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) {
      gzclose(file);
      throw std::runtime_error("not a readable gzip stream");
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
  }
  gzclose(file);
  return bytes;
}

ConsoleFont parse_psf1(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86)
    throw std::runtime_error("a PSF version 2 font: only version 1 is read");
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04)
    throw std::runtime_error("not a PSF version 1 font (magic 0x36 0x04)");
  const std::uint8_t mode = bytes[2];
  ConsoleFont font;
  font.height = bytes[3];
  font.count = (mode & 0x01) ? 512 : 256;
  if (font.height < 1 || font.height > 32)
    throw std::runtime_error("glyphs of " + std::to_string(font.height) + " rows (1 to 32 can be shown)");
  const std::size_t table_at = 4 + static_cast<std::size_t>(font.count * font.height);
  if (bytes.size() < table_at) throw std::runtime_error("truncated glyph data");
  font.rows.assign(bytes.begin() + 4, bytes.begin() + static_cast<std::ptrdiff_t>(table_at));
  font.has_table = (mode & 0x02) != 0;
  if (!font.has_table) return font;

  std::size_t at = table_at;
  for (int g = 0; g < font.count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > bytes.size()) throw std::runtime_error("truncated Unicode table");
      const char32_t v = static_cast<char32_t>(bytes[at] | (bytes[at + 1] << 8));
      at += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) {
        in_sequence = true;
        continue;
      }
      if (!in_sequence) font.glyph_of.emplace(v, g);
    }
  }
  return font;
}

}  // namespace

ConsoleFont read_console_font(const std::string& path) {
  return parse_psf1(read_gzip(path));
}

}  // namespace fontgen
