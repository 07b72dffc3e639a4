#include "tools/content_compiler/sources.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/content_compiler/readers.h"

namespace content {

namespace {
std::string hex_bytes(std::span<const std::uint8_t> bytes, std::string_view indent) {
  std::string s;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) s += indent;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
    s += hex;
    s += (i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : " ";
  }
  return s;
}

// What every source opens with: the files it was made from, then the program's header and namespace.
void open_source(std::ostringstream& out, const std::string& made_from, const std::string& program) {
  out << "// Generated at build time by tools/content_compiler from " << made_from << ": do not edit.\n"
      << "#include \"" << program << "/" << program << ".h\"\n\nnamespace " << program << " {\n";
}

std::string two_files(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.filename().string() + " and " + b.filename().string();
}

void add_text_record(std::ostringstream& out, const std::string& id, const std::filesystem::path& from,
                     const Bytes& text) {
  out << "// " << from.filename().string() << ", " << text.size() - 1 << " bytes and the \"$\"\n"
      << "constexpr std::uint8_t " << id << "_bytes[] = {\n"
      << hex_bytes(text, "    ") << "};\n";
}
}  // namespace

std::string viewer_source(const ViewerFiles& files) {
  const MenuScreen menu = menu_screen_of(files.menu.string(), read_file(files.menu));
  const Bytes catalogue_file = read_file(files.catalogue);
  const Catalogue catalogue = catalogue_of(
      files.catalogue.string(),
      std::string_view(reinterpret_cast<const char*>(catalogue_file.data()), catalogue_file.size()));

  std::vector<std::filesystem::path> pieces = files.pieces;
  std::sort(pieces.begin(), pieces.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  if (pieces.size() != piece_count) {
    std::string where = pieces.empty() ? std::string("pieces") : pieces.front().parent_path().string();
    std::string names;
    for (const auto& p : pieces) names += (names.empty() ? "" : ", ") + p.filename().string();
    throw Error(where + ": " + std::to_string(pieces.size()) + " pieces: the catalogue has " +
                std::to_string(piece_count) + " piece rows, one .ans file each (found: " + names + ")");
  }

  std::ostringstream out;
  open_source(out,
              files.menu.filename().string() + ", " + files.catalogue.filename().string() + " and the pieces",
              "viewer");
  out << "\nnamespace {\n\n";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    add_text_record(out, "piece_" + std::to_string(i + 1), pieces[i],
                    screen_text_of(pieces[i].string(), read_file(pieces[i])));
  }
  out << "\n";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    out << "const common::ScreenText piece_" << i + 1 << " = piece_" << i + 1 << "_bytes;\n";
  }
  out << "\n}  // namespace\n\n";

  out << "const MenuScreen menu_screen = {\n" << hex_bytes(menu, "    ") << "};\n\n";
  out << "const Catalogue catalogue = {{\n";
  for (const CatalogueEntry& entry : catalogue) {
    out << "    // " << shown_row(entry) << "\n    {\n" << hex_bytes(entry, "        ") << "    },\n";
  }
  out << "}};\n\n";

  out << "const PieceTable piece_table = {\n";
  std::size_t next_piece = 1;
  for (std::size_t index = 0; index < catalogue.size(); ++index) {
    if (is_header_row(index)) {
      out << "    nullptr,  // " << index << ": group header\n";
    } else {
      out << "    &piece_" << next_piece << ",  // " << index << ": "
          << pieces[next_piece - 1].filename().string() << "\n";
      ++next_piece;
    }
  }
  out << "};\n\n}  // namespace viewer\n";
  return out.str();
}

std::string advert_source(const std::filesystem::path& screen_1, const std::filesystem::path& screen_2) {
  std::ostringstream out;
  open_source(out, two_files(screen_1, screen_2), "advert");
  out << "\nnamespace {\n";
  add_text_record(out, "screen_1", screen_1, advert_screen_of(screen_1.string(), read_file(screen_1)));
  add_text_record(out, "screen_2", screen_2, advert_screen_of(screen_2.string(), read_file(screen_2)));
  out << "}  // namespace\n\n"
      << "const common::ScreenText screen_1 = screen_1_bytes;\n"
      << "const common::ScreenText screen_2 = screen_2_bytes;\n\n"
      << "}  // namespace advert\n";
  return out.str();
}

std::string intro_source(const std::filesystem::path& picture_a, const std::filesystem::path& picture_b) {
  std::ostringstream out;
  open_source(out, two_files(picture_a, picture_b), "intro");
  for (const auto& [id, from] : {std::pair{"picture_a", &picture_a}, {"picture_b", &picture_b}}) {
    const PictureRecord record = picture_of(from->string(), read_file(*from));
    const auto bytes = std::span<const std::uint8_t>(record);
    out << "\n// " << from->filename().string() << ": " << pc::graphics_width << "x" << pc::graphics_height
        << " palette indices, then the palette\n"
        << "const Picture " << id << " = {\n    {{\n"
        << hex_bytes(bytes.first(pc::frame_buffer_bytes), "        ") << "    }},\n    {{\n"
        << hex_bytes(bytes.subspan(pc::frame_buffer_bytes), "        ") << "    }},\n};\n";
  }
  out << "\n}  // namespace intro\n";
  return out.str();
}

void write_atomically(const std::filesystem::path& out, std::string_view text) {
  const std::filesystem::path temporary = out.string() + ".tmp";
  {
    std::ofstream s(temporary, std::ios::binary | std::ios::trunc);
    s.write(text.data(), static_cast<std::streamsize>(text.size()));
    s.close();
    if (!s) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw Error(out.string() + ": cannot be written");
    }
  }
  std::filesystem::rename(temporary, out);
}

}  // namespace content
