#include "tools/content_compiler/content.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pc/cp437.h"
#include "pc/utf8.h"

namespace content {

namespace {
constexpr std::uint8_t end_of_file = 0x1A;
constexpr std::uint8_t terminator = '$';
constexpr std::size_t sauce_bytes = 128;
constexpr std::size_t sauce_comment_count_at = 104;
constexpr std::size_t comment_line_bytes = 64;
constexpr std::string_view comment_id = "COMNT";
constexpr std::string_view header_words = "ANSI art by ";
constexpr std::string_view advert_opening = "\x1b[40m\x1b[2J";

bool starts_with(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  if (at + text.size() > bytes.size()) return false;
  return std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// The length of `file` without a SAUCE record at its end, the comment block before the record and the
// end-of-file byte before both.
std::size_t length_without_sauce(std::span<const std::uint8_t> file) {
  if (file.size() < sauce_bytes) return file.size();
  std::size_t end = file.size() - sauce_bytes;
  if (!starts_with(file, end, "SAUCE")) return file.size();
  const std::size_t comment_block =
      comment_id.size() + file[end + sauce_comment_count_at] * comment_line_bytes;
  if (file[end + sauce_comment_count_at] > 0 && end >= comment_block &&
      starts_with(file, end - comment_block, comment_id)) {
    end -= comment_block;
  }
  if (end > 0 && file[end - 1] == end_of_file) --end;
  return end;
}

std::string where_row(std::size_t index) {
  return "row " + std::to_string(index + 1) + " (catalogue index " + std::to_string(index) + ")";
}

std::string shown_row(const CatalogueEntry& entry) {
  std::string s;
  for (const std::uint8_t b : entry) pc::cp437::append_utf8(s, b);
  return "\"" + s + "\"";
}

void check_header(const std::string& name, std::size_t index, const CatalogueEntry& e) {
  const auto fail = [&](const std::string& why) {
    throw Error(name + ": " + where_row(index) +
                ": not a group header, which rows 1, 8, 11, 14, 17 and 21 are (" + why +
                "): " + shown_row(e));
  };
  std::size_t left = 0;
  while (left < e.size() && e[left] == '-') ++left;
  std::size_t right = 0;
  while (right < e.size() - left && e[e.size() - 1 - right] == '-') ++right;
  if (left == 0) fail("it must start with a run of \"-\"");
  if (right == 0) fail("a run of \"-\" must fill it to column 48");
  std::string title(e.begin() + static_cast<std::ptrdiff_t>(left),
                    e.end() - static_cast<std::ptrdiff_t>(right));
  const bool spaced = !title.empty() && title.front() == ' ';
  if (spaced != (!title.empty() && title.back() == ' ')) {
    fail("the title needs one space on both sides of it or on neither");
  }
  if (spaced) title = title.substr(1, title.size() - 2);
  if (title.rfind(header_words, 0) != 0) fail("the title must begin with \"ANSI art by \"");
  const std::string artist = title.substr(header_words.size());
  if (artist.empty() || artist.front() == ' ' || artist.back() == ' ' || artist.front() == '-' ||
      artist.back() == '-') {
    fail("an artist's name must follow \"ANSI art by \", with no space or dash at either end");
  }
  if (right != left && right != left + 1) {
    fail("not centred: " + std::to_string(left) + " dashes on the left and " + std::to_string(right) +
         " on the right, where the right run must be as long or one longer");
  }
}

void check_piece_row(const std::string& name, std::size_t index, const CatalogueEntry& e) {
  const auto fail = [&](const std::string& why) {
    throw Error(name + ": " + where_row(index) + ": not a piece row of the form code, colon, description (" +
                why + "): " + shown_row(e));
  };
  if (e[0] == ' ') fail("the code must start in column 1");
  if (e[8] != ' ') fail("the code is at most 8 characters, left-aligned in columns 1-9");
  if (e[9] != ':' || e[10] != ' ') fail("columns 10-11 must be \": \"");
  if (e[11] == ' ') fail("the description must start in column 12");
}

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

void add_text_record(std::ostringstream& out, const std::string& id, const std::filesystem::path& from,
                     const Bytes& text) {
  out << "// " << from.filename().string() << ", " << text.size() - 1 << " bytes and the \"$\"\n"
      << "constexpr std::uint8_t " << id << "_bytes[] = {\n"
      << hex_bytes(text, "    ") << "};\n";
}
}  // namespace

bool is_header_row(std::size_t index) {
  return std::find(header_rows.begin(), header_rows.end(), index) != header_rows.end();
}

Bytes read_file(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) throw Error(path.string() + ": no such file");
  if (!std::filesystem::is_regular_file(status)) throw Error(path.string() + ": not a file");
  // Refused by its size before a byte is read: a huge file would be read whole only to be refused.
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > largest_file) {
    throw Error(path.string() + ": " + std::to_string(size) +
                " bytes, larger than any content file may be (" + std::to_string(largest_file) + ")");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path.string() + ": cannot be read");
  Bytes bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  if (in.bad()) throw Error(path.string() + ": cannot be read");
  if (bytes.size() > largest_file) throw Error(path.string() + ": larger than any content file may be");
  return bytes;
}

std::span<const std::uint8_t> ans_body(std::span<const std::uint8_t> file) {
  const auto eof = std::find(file.begin(), file.end(), end_of_file);
  if (eof != file.end()) return file.first(static_cast<std::size_t>(eof - file.begin()) + 1);
  return file.first(length_without_sauce(file));
}

std::span<const std::uint8_t> bin_body(std::span<const std::uint8_t> file) {
  // Only a file longer than a screen can carry a record: 4000 bytes are all cells.
  if (file.size() <= menu_bytes) return file;
  return file.first(length_without_sauce(file));
}

Bytes screen_text_of(const std::string& name, std::span<const std::uint8_t> file) {
  const auto body = ans_body(file);
  // After the end-of-file byte only an editor's SAUCE record may follow: anything else would be art that
  // silently goes missing (a 0x1A drawn as its arrow glyph, say).
  const std::size_t trailer_at = length_without_sauce(file);
  if (!body.empty() && body.back() == end_of_file && trailer_at > body.size()) {
    throw Error(name + ": byte offset " + std::to_string(body.size() - 1) +
                ": an end-of-file byte 0x1A with " + std::to_string(trailer_at - body.size()) +
                " more bytes after it that are no SAUCE record; the text ends at the first 0x1A");
  }
  const auto dollar = std::find(body.begin(), body.end(), terminator);
  if (dollar != body.end()) {
    throw Error(name + ": byte offset " + std::to_string(dollar - body.begin()) +
                ": a \"$\" inside a screen text, where printing would stop");
  }
  if (body.size() + 1 > largest_text) {
    throw Error(name + ": byte offset " + std::to_string(largest_text - 1) + ": longer than the " +
                std::to_string(largest_text) + " bytes a screen text may have with its \"$\"");
  }
  Bytes text(body.begin(), body.end());
  text.push_back(terminator);
  return text;
}

Bytes advert_screen_of(const std::string& name, std::span<const std::uint8_t> file) {
  Bytes text = screen_text_of(name, file);
  if (!starts_with(text, 0, advert_opening)) {
    std::size_t differs = 0;
    while (differs < advert_opening.size() && differs < text.size() &&
           text[differs] == static_cast<std::uint8_t>(advert_opening[differs])) {
      ++differs;
    }
    throw Error(name + ": byte offset " + std::to_string(differs) +
                ": an advert screen must open with ESC \"[40m\" ESC \"[2J\" (black, then clear the screen)");
  }
  return text;
}

MenuScreen menu_screen_of(const std::string& name, std::span<const std::uint8_t> file) {
  const auto body = bin_body(file);
  if (body.size() != menu_bytes) {
    throw Error(name + ": " + std::to_string(body.size()) + " bytes" +
                (body.size() != file.size() ? " (without its SAUCE record)" : "") +
                ": a menu screen is a BIN of exactly 4000 bytes, 80x25 cells of character and attribute");
  }
  MenuScreen screen;
  std::copy(body.begin(), body.end(), screen.begin());
  return screen;
}

Catalogue catalogue_of(const std::string& name, std::string_view file) {
  if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    file.remove_prefix(end + 1);
  }
  if (lines.size() != catalogue_rows) {
    throw Error(name + ": " + std::to_string(lines.size()) +
                " rows: a catalogue has exactly 25, one a line (6 group headers and 19 pieces)");
  }

  Catalogue catalogue;
  for (std::size_t index = 0; index < catalogue_rows; ++index) {
    std::u32string characters;
    std::size_t bad = 0;
    if (!pc::utf8::decode(lines[index], characters, bad)) {
      throw Error(name + ": " + where_row(index) + ": column " + std::to_string(characters.size() + 1) +
                  " (byte " + std::to_string(bad + 1) +
                  " of the row): not UTF-8 (a broken or overlong sequence, a surrogate, or past U+10FFFF)");
    }
    if (characters.size() > entry_width) {
      throw Error(name + ": " + where_row(index) + ": " + std::to_string(characters.size()) +
                  " columns, longer than the 48 of a catalogue row");
    }
    CatalogueEntry& entry = catalogue[index];
    entry.fill(' ');
    for (std::size_t column = 0; column < characters.size(); ++column) {
      const auto byte = pc::cp437::from_unicode(characters[column]);
      if (!byte) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(characters[column]));
        throw Error(name + ": " + where_row(index) + ": column " + std::to_string(column + 1) + ": " + code +
                    " has no code page 437 character");
      }
      entry[column] = *byte;
    }
    if (is_header_row(index)) {
      check_header(name, index, entry);
    } else {
      check_piece_row(name, index, entry);
    }
  }
  return catalogue;
}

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
    throw Error(where + ": " + std::to_string(pieces.size()) +
                " pieces: the catalogue has 19 piece rows, one .ans file each (found: " + names + ")");
  }

  std::ostringstream out;
  out << "// Generated at build time by tools/content_compiler from " << files.menu.filename().string()
      << ", " << files.catalogue.filename().string() << " and the pieces: do not edit.\n"
      << "#include \"viewer/viewer.h\"\n\nnamespace viewer {\n\nnamespace {\n\n";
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
  for (std::size_t index = 0; index < catalogue_rows; ++index) {
    out << "    // " << shown_row(catalogue[index]) << "\n    {\n"
        << hex_bytes(catalogue[index], "        ") << "    },\n";
  }
  out << "}};\n\n";

  out << "const PieceTable piece_table = {\n";
  std::size_t next_piece = 1;
  for (std::size_t index = 0; index < catalogue_rows; ++index) {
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
  out << "// Generated at build time by tools/content_compiler from " << screen_1.filename().string()
      << " and " << screen_2.filename().string() << ": do not edit.\n"
      << "#include \"advert/advert.h\"\n\nnamespace advert {\n\nnamespace {\n";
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
  out << "// Generated at build time by tools/content_compiler from " << picture_a.filename().string()
      << " and " << picture_b.filename().string() << ": do not edit.\n"
      << "#include \"intro/intro.h\"\n\nnamespace intro {\n";
  for (const auto& [id, from] : {std::pair{"picture_a", &picture_a}, {"picture_b", &picture_b}}) {
    const PictureRecord record = picture_of(from->string(), read_file(*from));
    const auto bytes = std::span<const std::uint8_t>(record);
    out << "\n// " << from->filename().string() << ": 320x200 palette indices, then the palette\n"
        << "const Picture " << id << " = {\n    {{\n"
        << hex_bytes(bytes.first(picture_pixels), "        ") << "    }},\n    {{\n"
        << hex_bytes(bytes.subspan(picture_pixels), "        ") << "    }},\n};\n";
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
