// An outline font drawn on a home computer's pixel grid (as Debian ships them in fonts-amiga and
// fonts-sixtyfour: each pixel of the machine's 8x8 glyphs an outlined square, its corners rounded),
// rasterised by FreeType at the grid's own size, so that each pixel is lit exactly where the machine
// lit it.
//
// The grid is found from the font: a glyph advances one cell of 8 pixels, and the em is the cell's
// height of `rows` (8 for the machine's own glyphs; 16 draws each of their lines twice, as the Amiga's
// interlaced screens and the art viewers did). A pixel is lit when its centre lies inside the outline,
// with no dropout control. The rasterisation is checked to be exact: the glyphs drawn again with the
// outline moved an eighth of a pixel each way must come out the same, which holds only when no edge
// passes near a pixel's centre, that is when the outline lies on the grid.
//
// The result has a Unicode table (from the font's character map). Its first 256 glyphs are those of the
// code points U+0000-U+00FF, blank where the font has none, so that a stand-in taken from it is blank.
#pragma once

#include <string>

#include "tools/fontgen/console_font.h"

namespace fontgen {

// Throws std::runtime_error saying what is wrong: not readable, not monospaced in cells of 8 pixels,
// or not drawn on the grid.
ConsoleFont read_outline_font(const std::string& path, int rows);

}  // namespace fontgen
