// Build-time tool: reads a PC screen font (PSF version 1, gzip-compressed as Debian ships its console
// fonts) and writes a C++ source holding its 256 8x16 glyphs in code page 437 order, so the binaries
// carry the font and the repository does not.
//
//   fontgen FONT.psf.gz OUT.cpp
//
// PSF 1: magic 0x36 0x04, a mode byte (0x01: 512 glyphs, 0x02: a Unicode table follows the glyphs,
// 0x04: the table has sequences), the bytes per glyph (the height, one byte a row, bit 7 leftmost).
// The table gives each glyph the code points it shows, as little-endian 16-bit values ended by 0xFFFF;
// 0xFFFE starts a sequence of combining characters, which says nothing about a single code point.
// With a table, each code page 437 byte takes the glyph that shows its character; without one, the
// font is taken to be in code page 437 order already.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "pc/cp437.h"

namespace {

constexpr std::size_t glyph_height = 16;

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

struct Font {
  std::vector<std::array<std::uint8_t, glyph_height>> glyphs;
  std::map<char32_t, std::size_t> glyph_of;  // code point -> first glyph showing it
};

Font parse_psf1(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04) {
    throw std::runtime_error("not a PSF version 1 font (magic 0x36 0x04)");
  }
  const std::uint8_t mode = bytes[2];
  const std::size_t height = bytes[3];
  if (height != glyph_height)
    throw std::runtime_error("glyphs are " + std::to_string(height) + " rows, not 16");
  const std::size_t count = (mode & 0x01) ? 512 : 256;
  const std::size_t table_at = 4 + count * height;
  if (bytes.size() < table_at) throw std::runtime_error("truncated glyph data");

  Font font;
  font.glyphs.resize(count);
  for (std::size_t g = 0; g < count; ++g) {
    for (std::size_t r = 0; r < height; ++r) font.glyphs[g][r] = bytes[4 + g * height + r];
  }
  if ((mode & 0x02) == 0) return font;

  std::size_t at = table_at;
  for (std::size_t g = 0; g < count; ++g) {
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

void write_source(const Font& font, const std::string& font_name, const std::filesystem::path& out) {
  const std::filesystem::path temporary = out.string() + ".tmp";
  {
    std::ofstream s(temporary, std::ios::binary | std::ios::trunc);
    s << "// Generated at build time by tools/fontgen from " << font_name << ": do not edit.\n"
      << "#include \"render/font.h\"\n\n"
      << "namespace render {\n\n"
      << "const std::array<Glyph, 256> vga_font = {{\n";
    for (unsigned b = 0; b < 256; ++b) {
      std::size_t g = b;
      if (!font.glyph_of.empty()) {
        const auto it = font.glyph_of.find(pc::cp437::to_unicode[b]);
        if (it != font.glyph_of.end()) {
          g = it->second;
        } else {
          std::cerr << "fontgen: " << font_name << " has no glyph for U+" << std::hex
                    << static_cast<unsigned>(pc::cp437::to_unicode[b]) << std::dec << " (byte " << b
                    << "); using glyph " << b << "\n";
        }
      }
      s << "    {";
      for (std::size_t r = 0; r < glyph_height; ++r) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", font.glyphs[g][r]);
        s << hex << (r + 1 < glyph_height ? ", " : "");
      }
      char comment[16];
      std::snprintf(comment, sizeof comment, "  // 0x%02X", b);
      s << "}," << comment << "\n";
    }
    s << "}};\n\n}  // namespace render\n";
  }
  if (!std::filesystem::exists(temporary) || std::filesystem::file_size(temporary) == 0) {
    std::filesystem::remove(temporary);
    throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen FONT.psf.gz OUT.cpp\n";
    return 2;
  }
  const std::string font_path = argv[1];
  try {
    const Font font = parse_psf1(read_gzip(font_path));
    write_source(font, std::filesystem::path(font_path).filename().string(), argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << font_path << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
