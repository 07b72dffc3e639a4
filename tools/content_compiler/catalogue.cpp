// The catalogue: a UTF-8 text of the viewer's rows, made code page 437 and checked row by row for the
// group headers and piece rows the viewer's window shows.
#include <algorithm>
#include <cstdio>

#include "pc/cp437.h"
#include "pc/utf8.h"
#include "tools/content_compiler/readers.h"

namespace content {

namespace {
constexpr std::string_view header_words = "ANSI art by ";

std::string where_row(std::size_t index) {
  return "row " + std::to_string(index + 1) + " (catalogue index " + std::to_string(index) + ")";
}

// The header rows as a reader counts them, from 1: "1, 8, ... and 21".
std::string header_row_list() {
  // Separators go in front of every number but the first, with " and " only before the last:
  // indices 0, 7 and 20 would give "1, 8 and 21".
  std::string s;
  for (std::size_t i = 0; i < header_rows.size(); ++i) {
    if (i > 0) s += i + 1 == header_rows.size() ? " and " : ", ";
    s += std::to_string(header_rows[i] + 1);
  }
  return s;
}

// Peels the row from the outside in: dashes at both ends, then an optional pair of spaces, then
// the fixed words, leaving the artist's name. Each step relies on the ones before it having
// passed, which holds because `fail` always throws.
void check_header(const std::string& name, std::size_t index, const CatalogueEntry& e) {
  const auto fail = [&](const std::string& why) {
    throw Error(name + ": " + where_row(index) + ": not a group header, which rows " + header_row_list() +
                " are (" + why + "): " + shown_row(e));
  };
  std::size_t left = 0;
  while (left < e.size() && e[left] == '-') ++left;
  // Stops where the left run ended, so a row of nothing but dashes counts as left only and is
  // refused for having no right run. The two runs can't overlap, which keeps the title's range
  // valid.
  std::size_t right = 0;
  while (right < e.size() - left && e[e.size() - 1 - right] == '-') ++right;
  if (left == 0) fail("it must start with a run of \"-\"");
  // Also catches a header typed too short, because its missing columns were padded with spaces.
  if (right == 0) fail("a run of \"-\" must fill it to column " + std::to_string(viewer::entry_width));
  std::string title(e.begin() + static_cast<std::ptrdiff_t>(left),
                    e.end() - static_cast<std::ptrdiff_t>(right));
  const bool spaced = !title.empty() && title.front() == ' ';
  if (spaced != (!title.empty() && title.back() == ' ')) {
    fail("the title needs one space on both sides of it or on neither");
  }
  // Takes off just one space a side; a second one fails the checks below. A title of a single
  // space makes the length wrap around, but `substr` cuts it to what is there, so the title
  // becomes empty and is refused next.
  if (spaced) title = title.substr(1, title.size() - 2);
  if (title.rfind(header_words, 0) != 0) fail("the title must begin with \"ANSI art by \"");
  const std::string artist = title.substr(header_words.size());
  if (artist.empty() || artist.front() == ' ' || artist.back() == ' ' || artist.front() == '-' ||
      artist.back() == '-') {
    fail("an artist's name must follow \"ANSI art by \", with no space or dash at either end");
  }
  // An odd number of spare columns puts the extra dash on the right: in 48 columns a 15-character
  // title, spaces included, leaves 33, so 16 on the left and 17 on the right.
  if (right != left && right != left + 1) {
    fail("not centred: " + std::to_string(left) + " dashes on the left and " + std::to_string(right) +
         " on the right, where the right run must be as long or one longer");
  }
}

// Messages count columns from 1 and `e` from 0, so column 10, the colon, is `e[9]`. A three-letter
// code is thus followed by six spaces, then ": " and the description.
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
}  // namespace

bool is_header_row(std::size_t index) {
  return std::find(header_rows.begin(), header_rows.end(), index) != header_rows.end();
}

// Converts back to UTF-8 for messages; the padding is shown too, so the closing quote marks the
// full width.
std::string shown_row(const CatalogueEntry& entry) {
  std::string s;
  for (const std::uint8_t b : entry) pc::cp437::append_utf8(s, b);
  return "\"" + s + "\"";
}

// Splits the text into rows, then decodes, converts and checks each in turn, so the first bad row
// ends the work with an `Error`. The views in `lines` point into the caller's text, but the result
// holds its own bytes.
Catalogue catalogue_of(const std::string& name, std::string_view file) {
  if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  std::vector<std::string_view> lines;
  // A newline ends a row rather than starting another, so "a\nb" and "a\nb\n" are both two rows,
  // while an empty line in between counts as one.
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Must come before the next line: `npos + 1` wraps to 0, which would remove nothing and loop
    // forever.
    if (end == std::string_view::npos) break;
    file.remove_prefix(end + 1);
  }
  if (lines.size() != viewer::catalogue_rows) {
    throw Error(name + ": " + std::to_string(lines.size()) + " rows: a catalogue has exactly " +
                std::to_string(viewer::catalogue_rows) + ", one a line (" +
                std::to_string(header_rows.size()) + " group headers and " + std::to_string(piece_count) +
                " pieces)");
  }

  Catalogue catalogue;
  for (std::size_t index = 0; index < viewer::catalogue_rows; ++index) {
    std::u32string characters;
    std::size_t bad = 0;
    if (!pc::utf8::decode(lines[index], characters, bad)) {
      throw Error(name + ": " + where_row(index) + ": column " + std::to_string(characters.size() + 1) +
                  " (byte " + std::to_string(bad + 1) +
                  " of the row): not UTF-8 (a broken or overlong sequence, a surrogate, or past U+10FFFF)");
    }
    // Counts characters, not bytes, as one character fills one column. It also keeps the writes to
    // `entry[column]` below within the row.
    if (characters.size() > viewer::entry_width) {
      throw Error(name + ": " + where_row(index) + ": " + std::to_string(characters.size()) +
                  " columns, longer than the " + std::to_string(viewer::entry_width) + " of a catalogue row");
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
    // The position alone decides which form is demanded: a header moved one row down is refused as
    // a piece row, for the dash in column 9.
    if (is_header_row(index)) {
      check_header(name, index, entry);
    } else {
      check_piece_row(name, index, entry);
    }
  }
  return catalogue;
}

}  // namespace content
