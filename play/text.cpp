// Text on the screen: strings, key hints and boxes straight into video memory, as the period's
// viewers drew their lists.
#include <algorithm>
#include <array>

#include "common/charsets.h"
#include "common/platform.h"
#include "common/video.h"
#include "play/play.h"

namespace play {

void put_text(int row, int column, std::string_view text, std::uint8_t attribute, int width,
              const Glyphs* glyphs) {
  if (width == 0) width = static_cast<int>(text.size());
  const int columns = common::screen_columns();
  width = std::min(width, columns - column);
  if (width <= 0) return;
  std::array<std::uint8_t, 2 * pc::text_columns> cells{};
  for (int i = 0; i < width; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::uint8_t byte = at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ';
    cells[2 * at] = glyphs != nullptr ? (*glyphs)[byte] : byte;
    cells[2 * at + 1] = attribute;
  }
  common::poke_block(pc::segment_text, static_cast<std::size_t>(row * columns + column) * 2,
                     std::span(cells).first(2 * static_cast<std::size_t>(width)));
}

std::string shown_name(std::string_view name) {
  std::u32string decoded;
  std::size_t bad = 0;
  if (!pc::utf8::decode(name, decoded, bad)) return std::string(name);
  std::string out;
  for (const char32_t c : decoded) {
    const auto byte = c < 0x20 ? std::nullopt : pc::cp437::from_unicode(c);
    out.push_back(static_cast<char>(byte ? *byte : '?'));
  }
  return out;
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> hint_cells(int columns, const Hints& hints) {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> cells(static_cast<std::size_t>(std::max(columns, 0)),
                                                           {' ', hint_text_attribute});
  std::size_t column = 0;
  const auto put = [&](std::string_view text, std::uint8_t attribute) {
    for (const char c : text) cells[column++] = {static_cast<std::uint8_t>(c), attribute};
  };
  for (const auto& [key, what] : hints) {
    if (column + key.size() + what.size() + 3 > cells.size()) break;
    put(" " + std::string(key), hint_key_attribute);
    put(" " + std::string(what) + " ", hint_text_attribute);
  }
  return cells;
}

void put_hints(int row, const Hints& hints, const Glyphs* glyphs) {
  const int columns = common::screen_columns();
  std::vector<std::uint8_t> page;
  for (const auto& [glyph, attribute] : hint_cells(columns, hints)) {
    page.push_back(glyphs != nullptr ? (*glyphs)[glyph] : glyph);
    page.push_back(attribute);
  }
  common::poke_block(pc::segment_text, static_cast<std::size_t>(row * columns) * 2, page);
}

namespace {

// The lines broken at spaces (or, for a word longer than the width, inside it) to `width` columns.
std::vector<std::string> wrapped(const std::vector<std::string>& lines, std::size_t width) {
  std::vector<std::string> out;
  for (std::string_view rest : lines) {
    while (rest.size() > width) {
      std::size_t cut = rest.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
      out.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    out.emplace_back(rest);
  }
  return out;
}

}  // namespace

void put_box(int rows, std::string_view title, const std::vector<std::string>& unwrapped) {
  constexpr std::uint8_t box_attribute = 0x1F;  // bright white on blue
  constexpr std::uint8_t border_attribute = 0x1B;
  // A line wider than the screen allows is broken, never cut: the box holds all of a message.
  const int columns = common::screen_columns();
  const auto most = static_cast<std::size_t>(columns - 6);
  const std::vector<std::string> lines = wrapped(unwrapped, most);
  std::size_t widest = title.size() + 4;
  for (const auto& l : lines) widest = std::max(widest, l.size());
  const int inner = static_cast<int>(std::min(widest, most));
  const int height = std::min(static_cast<int>(lines.size()), rows - 4);
  const int left = (columns - inner - 4) / 2;
  const int top = std::max(0, (rows - height - 2) / 2);
  // ╔═ title ═╗, ║ line ║, ╚═══╝ in code page 437's double lines.
  std::string edge(static_cast<std::size_t>(inner + 2), '\xCD');
  put_text(top, left, "\xC9" + edge + "\xBB", border_attribute);
  put_text(top, left + 2, " " + std::string(title) + " ", box_attribute);
  for (int i = 0; i < height; ++i) {
    put_text(top + 1 + i, left, "\xBA", border_attribute);
    put_text(top + 1 + i, left + 1, " " + lines[static_cast<std::size_t>(i)], box_attribute, inner + 2);
    put_text(top + 1 + i, left + inner + 3, "\xBA", border_attribute);
  }
  put_text(top + 1 + height, left, "\xC8" + edge + "\xBC", border_attribute);
}

std::string date_text(const std::string& date) {
  if (date.size() != 8) return date;
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

std::string grouped(std::uint32_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

}  // namespace play
