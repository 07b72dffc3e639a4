// Screens as ANSI editors save them: the pieces and advert screens (ANSI files, made screen texts) and
// the menu screen (a BIN file of one text page), each without the SAUCE record an editor appends.
#include <algorithm>

#include "art/sauce.h"
#include "common/screen_text.h"
#include "tools/content_compiler/readers.h"

namespace content {

namespace {
using art::end_of_file;
constexpr std::string_view advert_opening = "\x1b[40m\x1b[2J";
constexpr std::size_t menu_bytes = std::tuple_size_v<MenuScreen>;
static_assert(menu_bytes == pc::text_page_bytes, "a menu screen is one text page, copied to it whole");

bool starts_with(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  if (at + text.size() > bytes.size()) return false;
  return std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// The length of `file` without a SAUCE record at its end, the comment block before the record and the
// end-of-file byte before both, as the art readers take them off (art/sauce.h).
std::size_t length_without_sauce(std::span<const std::uint8_t> file) {
  return art::read_sauce(file).data_end;
}
}  // namespace

std::span<const std::uint8_t> ans_body(std::span<const std::uint8_t> file) {
  // The 0x1A that opens a SAUCE record is the record's, as an editor writes it; one the art carries
  // before it goes to the console.
  const auto text = file.first(length_without_sauce(file));
  const auto eof = std::find(text.begin(), text.end(), end_of_file);
  if (eof != text.end()) return text.first(static_cast<std::size_t>(eof - text.begin()) + 1);
  return text;
}

std::span<const std::uint8_t> bin_body(std::span<const std::uint8_t> file) {
  // Only a file longer than a screen can carry a record: a screen's bytes are all cells.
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
  const auto dollar = std::find(body.begin(), body.end(), common::text_terminator);
  if (dollar != body.end()) {
    throw Error(name + ": byte offset " + std::to_string(dollar - body.begin()) +
                ": a \"$\" inside a screen text, where printing would stop");
  }
  if (body.size() + 1 > largest_text) {
    throw Error(name + ": byte offset " + std::to_string(largest_text - 1) + ": longer than the " +
                std::to_string(largest_text) + " bytes a screen text may have with its \"$\"");
  }
  Bytes text(body.begin(), body.end());
  text.push_back(common::text_terminator);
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
                ": a menu screen is a BIN of exactly " + std::to_string(menu_bytes) + " bytes, " +
                std::to_string(pc::text_columns) + "x" + std::to_string(pc::text_rows) +
                " cells of character and attribute");
  }
  MenuScreen screen;
  std::copy(body.begin(), body.end(), screen.begin());
  return screen;
}

}  // namespace content
