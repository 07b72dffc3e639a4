// Build-time tool: puts a font of the PC together from Linux console fonts (as Debian ships them in
// console-data) and outline fonts drawn on a pixel grid (fonts-amiga, fonts-sixtyfour), and writes it as
// a C++ source defining a pc::Font, so the binaries carry the font and the repository does not.
//
//   fontgen OUT.cpp NAME ORDER FONT...      FONT: FILE.psf.gz[=CODE_PAGE] or FILE.ttf@ROWS
//
// NAME is the font's variable in pc/fonts.h (cp437_8x14), ORDER the order of its 256 glyphs: a code page
// (pc/code_pages.h) or another machine's character generator (pc/machine_orders.h: c64-upper).
// Each byte takes its character's glyph from the first FONT that has it (tools/fontgen/compose.h); a
// console font without a Unicode table is given with the code page it is ordered by
// (cp850-8x14.psf.gz=850), an outline font with the rows of the cells it is rasterised to
// (tools/fontgen/outline_font.h). In another machine's order a byte no FONT has is blank (its reverse
// solid), as the PC has nothing of that machine to stand in. What was found where, and what stands in
// for what was not, is printed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine_orders.h"
#include "tools/fontgen/compose.h"
#include "tools/fontgen/outline_font.h"

namespace {

fontgen::Source read_source(const std::string& argument) {
  if (const auto at = argument.rfind('@'); at != std::string::npos) {
    const std::string path = argument.substr(0, at);
    fontgen::Source source;
    source.name = std::filesystem::path(path).filename().string() + " at 8x" + argument.substr(at + 1);
    try {
      source.font = fontgen::read_outline_font(path, std::stoi(argument.substr(at + 1)));
    } catch (const std::exception& e) {
      throw std::runtime_error(path + ": " + e.what());
    }
    return source;
  }
  const auto equals = argument.rfind('=');
  fontgen::Source source;
  const std::string path = equals == std::string::npos ? argument : argument.substr(0, equals);
  source.name = std::filesystem::path(path).filename().string();
  try {
    source.font = fontgen::read_console_font(path);
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  if (equals != std::string::npos) source.order = std::stoi(argument.substr(equals + 1));
  if (source.font.has_table && source.order != 0)
    throw std::runtime_error(path + " has a Unicode table, which gives its order: name no code page for it");
  if (!source.font.has_table && source.order == 0)
    throw std::runtime_error(path + " has no Unicode table: name the code page it is ordered by (" +
                             source.name + "=850)");
  return source;
}

std::string source_names(const std::vector<fontgen::Source>& sources) {
  std::string names;
  for (const auto& source : sources) names += (names.empty() ? "" : ", ") + source.name;
  return names;
}

void write_source(const fontgen::Composed& font, const std::string& name, int code_page,
                  const std::vector<fontgen::Source>& sources, const std::filesystem::path& out) {
  const std::filesystem::path temporary = out.string() + ".tmp";
  {
    std::ofstream s(temporary, std::ios::binary | std::ios::trunc);
    s << "// Generated at build time by tools/fontgen from " << source_names(sources) << ": do not edit.\n"
      << "#include \"pc/fonts.h\"\n\n"
      << "namespace pc::fonts {\n\n"
      << "namespace {\n"
      << "constexpr std::uint8_t glyph_rows[256 * " << font.height << "] = {\n";
    for (int g = 0; g < 256; ++g) {
      s << "   ";
      for (int r = 0; r < font.height; ++r) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02X,", font.rows[static_cast<std::size_t>(g * font.height + r)]);
        s << hex;
      }
      char comment[16];
      std::snprintf(comment, sizeof comment, "  // 0x%02X", g);
      s << comment << "\n";
    }
    s << "};\n"
      << "}  // namespace\n\n"
      << "extern const Font " << name << ";  // declared here too: pc/fonts.h names only some\n"
      << "const Font " << name << " = {" << font.height << ", 256, glyph_rows, " << code_page << "};\n\n"
      << "}  // namespace pc::fonts\n";
  }
  if (!std::filesystem::exists(temporary) || std::filesystem::file_size(temporary) == 0) {
    std::filesystem::remove(temporary);
    throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, out);
}

void report(const fontgen::Composed& font, const std::string& name,
            const std::vector<fontgen::Source>& sources) {
  std::cout << "fontgen: " << name << ": " << font.found << " of 256 characters found:";
  for (std::size_t s = 0; s < sources.size(); ++s)
    std::cout << (s == 0 ? " " : ", ") << font.taken[s] << " in " << sources[s].name;
  std::cout << "\n";
  for (const auto& line : font.stand_ins) std::cout << "fontgen: " << name << ": " << line << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: fontgen OUT.cpp NAME ORDER FILE.psf.gz[=CODE_PAGE]|FILE.ttf@ROWS...\n";
    return 2;
  }
  const std::string name = argv[2];
  try {
    const std::string order = argv[3];
    std::vector<fontgen::Source> sources;
    for (int i = 4; i < argc; ++i) sources.push_back(read_source(argv[i]));
    const std::optional<pc::code_pages::MachineOrder> machine = pc::code_pages::machine_order(order);
    const int code_page = machine ? 0 : std::stoi(order);
    fontgen::Composed font = machine ? fontgen::compose(machine->characters, order, sources)
                                     : fontgen::compose(code_page, sources);
    if (machine) {
      const auto h = static_cast<std::size_t>(font.height);
      for (const int b : font.missing)
        std::fill_n(font.rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(b) * h), h, 0);
      for (std::string& line : font.stand_ins) line = line.substr(0, line.find(": the glyph at")) + ": blank";
      if (machine->reversed_upper_half) {
        for (std::size_t i = 0; i < 128 * h; ++i)
          font.rows[128 * h + i] = static_cast<std::uint8_t>(~font.rows[i]);
      }
    }
    write_source(font, name, code_page, sources, argv[1]);
    report(font, name, sources);
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << name << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
