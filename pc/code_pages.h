// The code pages the PC's fonts are ordered by: for each, the Unicode character each byte shows on
// screen. Code page 437 is the PC's own (pc/cp437.h); the others are DOS's code pages for other
// languages, whose fonts DOS loaded into the VGA, and the character sets the BBS terminals offered fonts
// for (ISO 8859, KOI8, the Cyrillic Windows set), by the numbers IBM gave them (819 for ISO 8859-1). All of
// them keep the lower half of 437 (ASCII, with the graphic glyphs of the control bytes: the smileys, arrows
// and the house); their upper halves differ.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc::code_pages {

// What a byte a code page leaves undefined (857's 0xD5, 0xE7, 0xF2) shows: nothing of its own.
inline constexpr char32_t no_character = 0;

using Table = std::array<char32_t, 256>;

// The code pages with a table here, 437 first.
std::span<const int> known();

// The characters of code page `number`, or nullptr when it is not known here.
const Table* to_unicode(int number);

}  // namespace pc::code_pages
