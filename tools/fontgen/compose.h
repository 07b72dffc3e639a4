// A font in a code page's order, put together from console fonts: each of the 256 bytes takes the glyph
// that the first source to have its character shows it with. A source with a Unicode table says which
// characters its glyphs show; one without is in the order of the code page it is named for (cp850-8x14
// holds code page 850), and that code page's table says it. Where no source has a byte's character, or
// the code page leaves the byte undefined, the first source's glyph at that byte stands in, and the
// result says so.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/code_pages.h"
#include "tools/fontgen/console_font.h"

namespace fontgen {

struct Source {
  std::string name;  // the file's name, for the report
  ConsoleFont font;
  int order = 0;  // the code page a font without a Unicode table is ordered by; 0 for one with a table
};

struct Composed {
  int height = 0;
  std::vector<std::uint8_t> rows;      // 256 glyphs of `height` rows
  std::vector<int> taken;              // for each source, how many bytes' glyphs came from it
  int found = 0;                       // bytes whose character a source has
  std::vector<std::string> stand_ins;  // a line for each byte that shows a stand-in
  std::vector<int> missing;            // the bytes that show a stand-in
};

// Throws std::runtime_error when the sources disagree in height or an order is not a known code page.
Composed compose(int code_page, std::span<const Source> sources);
// The same in an order given by its table, named `order` in the report (another machine's, say).
Composed compose(const pc::code_pages::Table& wanted, const std::string& order,
                 std::span<const Source> sources);

}  // namespace fontgen
