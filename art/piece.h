// One model of a piece of art, whatever file it came from: what every reader of art/readers.h fills, and
// what the content compiler, the render tool and the viewer draw from.
//
//   cells       row-major, width x height, each a glyph byte and the PC's text attribute: foreground in
//               bits 0-3, background in bits 4-6, bit 7 blink, or under iCE colours the background's
//               intensity. With a font of 512 glyphs, attribute bit 3 chooses the second 256 (as XBin
//               defines it) and the foreground then has the 8 colours of bits 0-2.
//   colours     empty, or one per cell: 24-bit colours (Tundra, the 24-bit sequences of ANSI editors)
//               that stand in for the attribute's where a cell has them.
//   palette     the 16 attribute colours as the DAC's 6-bit components, where the file brings its own.
//   font        the glyphs, where the file brings its own: 8 pixels wide, one byte a row, bit 7 leftmost.
//
// The caps: a piece is at most max_columns wide and max_cells in all, whatever a header declares, so
// that a reader's memory stays bounded (a 24-bit piece at the cap holds 40 MiB). A size that a header
// declares beyond them (an XBin's width or width x height, an IDF's width) is refused with an Error:
// nothing of such a file could be drawn as it was meant. Where rows are added as the drawing reaches
// them (every format but XBin), the drawing stops at the cap with a note: what came before is good art.
// Real art is at most a few hundred columns wide; 4096 columns of 9 pixels already make a picture
// wider than any display, and 4 Mi cells are an 80-column piece of 52428 rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/sauce.h"
#include "pc/art_terminal.h"
#include "pc/canvas.h"
#include "pc/dac.h"

namespace art {

// The canvas's caps (pc/canvas.h): every format is drawn on it.
inline constexpr int max_columns = pc::Canvas::max_columns;
inline constexpr std::size_t max_cells = pc::Canvas::max_cells;

// The art formats, one for each line of art/formats.txt (art/formats.h has what the table says of each).
enum class Format : std::uint8_t {
#include "art/format_ids.inc"
};

// The format's name as people call it ("XBin"), for messages and notes.
const char* name_of(Format format);

// How an ANSI text is drawn: by the rules of the scene's editors and BBS terminals it was made in and
// shown on (the console's art-file mode, pc/console.h), or as the DOS driver drew it.
enum class AnsiRules : std::uint8_t { scene, dos };

// A piece's cells are the canvas's: a glyph and attribute, and colours of their own where they have them.
using pc::Cell;
using pc::CellColours;
using pc::from_attribute;

using Palette = std::array<pc::Rgb6, 16>;

// A font as the VGA's character generator holds one: glyph g's rows at g * height, one byte a row with
// bit 7 the leftmost of its 8 pixels. A plain struct, so that any font type of the raster is made from
// its three fields in one line.
struct Font {
  static constexpr int max_height = 32;
  int height = 16;                 // 1..32 scan lines a glyph
  int glyph_count = 256;           // 256, or 512 (XBin)
  std::vector<std::uint8_t> rows;  // glyph_count * height bytes

  std::span<const std::uint8_t> glyph(int g) const {
    return std::span(rows).subspan(static_cast<std::size_t>(g * height), static_cast<std::size_t>(height));
  }
};

struct Piece {
  Format format = Format::bin;
  int width = 0;
  int height = 0;
  std::vector<Cell> cells;
  std::vector<CellColours> colours;
  std::optional<Palette> palette;
  std::optional<Font> font;
  // Scan lines a character cell has: the own font's height, else the one the file asks of the PC's
  // fonts (an XBin's font size without a font, SAUCE's font name), else 16.
  int cell_height = 16;
  std::string font_name;  // SAUCE's TInfoS, as code page 437 bytes; empty where unsaid
  bool ice_colours = false;
  LetterSpacing letter_spacing = LetterSpacing::unsaid;
  AspectRatio aspect_ratio = AspectRatio::unsaid;  // legacy: stretched as on a 4:3 monitor
  std::optional<Sauce> sauce;
  // What an ANSI text chose for the terminal's fonts (pc/art_terminal.h): the font number each slot
  // shows (0 code page 437; pc/font_numbers.h), and the soft fonts it loaded. The primary slot's font,
  // where it is a soft font, is also the piece's font above.
  std::array<int, pc::font_slot_count> font_numbers{};
  std::vector<pc::SoftFont> soft_fonts;
  // The line speed the text asked for last (0 unlimited), where it asked: the player's pace.
  std::optional<std::uint32_t> line_speed;
  // Whether an ANSI text carries music (pc/art_terminal.h): the player plays it as the piece arrives.
  bool music = false;
  // The sixel pictures an ANSI text drew (pc/art_terminal.h), over its cells, in the order they came.
  std::vector<pc::Picture> pictures;
  // Each repair of a fault and each warning, one short line: where in the file and what was done.
  std::vector<std::string> notes;

  const Cell& at(int row, int column) const {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(column)];
  }
  bool has_512_glyphs() const { return font && font->glyph_count == 512; }
  // The glyph of the font a cell shows, 0..511.
  int glyph_index(const Cell& c) const {
    return c.glyph + (has_512_glyphs() && (c.attribute & 0x08) ? 256 : 0);
  }
};

// "byte offset N: ", which every refusal and every note of a place in the file starts with.
inline std::string byte_offset(std::size_t offset) {
  return "byte offset " + std::to_string(offset) + ": ";
}

// A file refused: why, and the byte offset in the file where the reader found it.
class Error : public std::runtime_error {
 public:
  Error(std::size_t offset, const std::string& reason)
      : std::runtime_error(byte_offset(offset) + reason), offset_(offset), reason_(reason) {}
  std::size_t offset() const { return offset_; }
  const std::string& reason() const { return reason_; }

 private:
  std::size_t offset_;
  std::string reason_;
};

}  // namespace art
