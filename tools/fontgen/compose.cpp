#include "tools/fontgen/compose.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace fontgen {

namespace {

const pc::code_pages::Table& table_of(int code_page) {
  const pc::code_pages::Table* table = pc::code_pages::to_unicode(code_page);
  if (table == nullptr) throw std::runtime_error("code page " + std::to_string(code_page) + " is not known");
  return *table;
}

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// The glyph of `source` that shows `c`, preferring byte `b` where the source's own order puts it there
// (code page 437 shows a blank at both 0x00 and 0x20).
std::optional<int> glyph_showing(const Source& source, char32_t c, int b) {
  if (source.font.has_table) {
    const auto it = source.font.glyph_of.find(c);
    if (it == source.font.glyph_of.end()) return std::nullopt;
    return it->second;
  }
  const pc::code_pages::Table& order = table_of(source.order);
  if (order[static_cast<std::size_t>(b)] == c) return b;
  for (int p = 0; p < 256; ++p) {
    if (order[static_cast<std::size_t>(p)] == c) return p;
  }
  return std::nullopt;
}

}  // namespace

Composed compose(int code_page, std::span<const Source> sources) {
  return compose(table_of(code_page), "code page " + std::to_string(code_page), sources);
}

Composed compose(const pc::code_pages::Table& wanted, const std::string& order,
                 std::span<const Source> sources) {
  if (sources.empty()) throw std::runtime_error("no source font");
  Composed out;
  out.height = sources.front().font.height;
  out.taken.assign(sources.size(), 0);
  for (const Source& source : sources) {
    if (source.font.height != out.height)
      throw std::runtime_error(source.name + " has glyphs of " + std::to_string(source.font.height) +
                               " rows, " + sources.front().name + " of " + std::to_string(out.height));
    if (!source.font.has_table) table_of(source.order);
  }

  for (int b = 0; b < 256; ++b) {
    const char32_t c = wanted[static_cast<std::size_t>(b)];
    std::span<const std::uint8_t> glyph = sources.front().font.glyph(b);
    bool found = false;
    for (std::size_t s = 0; s < sources.size() && c != pc::code_pages::no_character && !found; ++s) {
      if (const auto g = glyph_showing(sources[s], c, b)) {
        glyph = sources[s].font.glyph(*g);
        ++out.taken[s];
        found = true;
      }
    }
    out.rows.insert(out.rows.end(), glyph.begin(), glyph.end());
    if (found) {
      ++out.found;
      continue;
    }
    const std::string what = c == pc::code_pages::no_character ? "has no character in " + order
                                                               : "(U+" + hex(c, 4) + ") is in no source";
    out.missing.push_back(b);
    out.stand_ins.push_back("byte 0x" + hex(static_cast<unsigned>(b), 2) + " " + what + ": the glyph at 0x" +
                            hex(static_cast<unsigned>(b), 2) + " of " + sources.front().name + " stands in");
  }
  return out;
}

}  // namespace fontgen
