// The readers of the art formats, each from a file's bytes into one Piece (art/piece.h). Each takes the
// SAUCE record off first (art/sauce.h) and applies what it says: its flags and font name everywhere, its
// width where the format has none of its own.
//
//   BIN      cells of glyph then attribute, as text mode's memory holds them; the width from SAUCE
//            (BinaryText's file type, or TInfo1 of another type), else 160 columns, or 80 for a file of
//            whole rows of 80 that are not whole rows of 160; a ragged last row is padded with blanks.
//   XBin     "XBIN" 0x1A, width and height (little-endian words), font height (1-32), flags (bit 0
//            palette, 1 font, 2 compressed, 3 non-blink, 4 512 glyphs); then the palette (16 x 3
//            components of 6 bits), the font (height x 256 or x 512 bytes) and the cells. Compressed
//            cells come in runs of a byte, bits 7-6 the kind and bits 5-0 the length less one, then:
//              00  that many glyph and attribute pairs
//              01  one glyph, then that many attributes
//              10  one attribute, then that many glyphs
//              11  one glyph and one attribute for all of them
//            Runs may go on past the end of a row into the next.
//   ADF      a version byte, a palette of 64 EGA colours (of which the 16 the text attributes reach
//            through the VGA's standard palette registers are kept), an 8x16 font of 256 glyphs, then
//            cells in rows of 80. iCE colours always: its editor worked in them.
//   IDF      0x04 "1.4", then the corners x1, y1, x2, y2 (words; the width is x2 - x1 + 1), the cells,
//            then an 8x16 font and a palette of 16 at the end. A cell pair 0x01 0x00 starts a run: a
//            count (word), then one glyph and attribute for all of them. iCE colours always. A file cut
//            short loses its font and palette first: shorter than them it is refused; else its last
//            bytes are read as them, there being no way to tell. The rows are the header's (y2 - y1 + 1),
//            and those the cells fill past them up to the last that shows anything: blank rows that
//            runs add past both are left out.
//   Tundra   0x18 "TUNDRA24", then glyphs and four commands, numbers big-endian: 1 row and column
//            (two 32-bit words, from 0) to move to; 2 a glyph and a foreground (4 bytes, 0x00RRGGBB)
//            to draw it in; 4 the same with a background; 6 a glyph, foreground and background. Every
//            other byte is a glyph. 24-bit colours in every cell; the width 80 unless SAUCE gives one.
//   PCBoard  text with @X (or @x) and two hex digits, the attribute (background then foreground);
//            @CLS@ clears, @POS:n@ moves to column n (from 1). CR, LF, HT, BS and BEL, and the wrap
//            after the last column, as the console does them (pc/canvas.h); 0x1A ends the text; any
//            other @ code is drawn as it is. 80 columns unless SAUCE.
//   Avatar   Avatar/0 and the commands Avatar/0+ adds: ^L clears (attribute 3), ^Y glyph n repeats,
//            ^V^A a sets the attribute, ^V^B turns blink on, ^V^C-^V^F move up, down, left, right,
//            ^V^G clears to the row's end, ^V^H row column goes there (from 1); ^V^L a r c clears an
//            area, ^V^M a g r c fills one, ^V^N deletes a cell, ^V^Y n <n bytes> c repeats a pattern;
//            the scrolls ^V^J and ^V^K and insert mode ^V^I are read past, not drawn. Every attribute
//            given (^V^A, ^V^L, ^V^M) loses its blink bit: only ^V^B sets it. Control bytes and 0x1A
//            as PCBoard's. 80 columns unless SAUCE.
//   PETSCII  a C64's screen of 40 columns and 25 rows as its bytes draw it: the characters by their
//            screen codes; the colour codes (0x90 black, 0x05 white, 0x1C red, 0x9F cyan, 0x9C purple,
//            0x1E green, 0x1F blue, 0x9E yellow, 0x81 orange, 0x95 brown, 0x96 light red, 0x97 dark
//            grey, 0x98 grey, 0x99 light green, 0x9A light blue, 0x9B light grey); 0x12 reverse on,
//            0x92 off (and CR, 0x0D or 0x8D, which goes to the next row's start); 0x11, 0x91, 0x1D, 0x9D
//            down, up, right, left (right and left on across the rows' ends); 0x13 home, 0x93 clear;
//            0x14 delete, 0x94 insert; 0x0E the lower and upper case set, 0x8E the upper case and
//            graphics set, which the whole screen shows (the last chosen), the lower case set from the
//            start where SAUCE's font name is "C64 PETSCII shifted". Black behind, light blue text until
//            a colour code. The C64's colours (art/home_machines.h) as the palette, its font.
//   ATASCII  an Atari's screen of 40 columns and 24 rows: every byte a glyph of ATASCII's order, bit 7
//            inverted, but 0x1B (ESC: the next byte is drawn, whatever it is), 0x1C-0x1F up, down, left,
//            right (wrapping round the screen's edges), 0x7D clear, 0x7E backspace, 0x7F tab, 0x9B the
//            end of a line, 0x9C and 0x9D delete and insert a line, 0x9E and 0x9F clear and set a tab
//            stop, 0xFD the buzzer, 0xFE and 0xFF delete and insert a character. The text screen's two
//            colours as the palette, the font drawn here.
//            Both: the rows a real screen scrolls off are kept above it, home and the moves stopping at
//            the top are the last 25 (24) rows'; at least a screen's rows; SAUCE gives no width.
//   ANSI     text through the console driver in its art-file mode (pc/ansi_art.h): the width from SAUCE,
//            else 80 columns, up to 4096; rows grow as the text reaches them (to the canvas's cap of 4 Mi
//            cells, with a note); 24-bit colours (ESC[0;R;G;Bt and ESC[1;R;G;Bt, SGR 38/48 with 2
//            or 5) kept as the cells' own; the text ends at its end-of-file byte. What the text sets for
//            the whole screen (pc/art_terminal.h) goes to the piece: the palette of OSC 4 and 104, iCE
//            colours of CSI ?33h (over SAUCE's flag), the fonts' numbers and a soft font in the primary
//            slot as the piece's font (a number we do not carry drawn in code page 437, noted), the
//            line speed. By AnsiRules::dos, as the DOS driver drew it, none of this.
//
// What is refused: a file of another format, a header that cannot be drawn (a width of 0, a width or
// size past the caps of art/piece.h, a font height outside 1-32), and a file that ends inside its
// header, palette or font. Each as an Error with the byte offset where the reader found it.
// What is drawn with a note: cells cut short (the rest blank), runs past the end of the image (cut off
// there), a piece growing past the caps (drawn up to them), bytes after the image (left out).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "art/piece.h"
#include "art/rip.h"  // RIPscrip's reader, its screen of graphics beside it

namespace art {

// `columns`, where given (more than 0), stands in for the width SAUCE gives.
Piece read_bin(std::span<const std::uint8_t> file, int columns = 0);
Piece read_xbin(std::span<const std::uint8_t> file);
Piece read_adf(std::span<const std::uint8_t> file);
Piece read_idf(std::span<const std::uint8_t> file);
Piece read_tundra(std::span<const std::uint8_t> file);
Piece read_pcboard(std::span<const std::uint8_t> file);
Piece read_avatar(std::span<const std::uint8_t> file);
Piece read_petscii(std::span<const std::uint8_t> file);
Piece read_atascii(std::span<const std::uint8_t> file);
Piece read_ansi(std::span<const std::uint8_t> file, int columns = 0);
// An ANSI file by `rules`: the scene's (read_ansi) or DOS's.
Piece read_ansi_as(AnsiRules rules, std::span<const std::uint8_t> file, int columns = 0);

// The screen code (the character ROM's order) PETSCII prints for a byte; -1 for its codes.
int petscii_screen_code(std::uint8_t byte);
// The text an ANSI file draws: its data before the SAUCE record, cut at the end-of-file byte, as DOS
// stops typing a text there.
std::span<const std::uint8_t> ansi_text(std::span<const std::uint8_t> file);

// Whether a file is shaped as an ADF, which has no mark: version 1, a palette of 6-bit components,
// whole rows of 80 cells after the font.
bool shaped_as_adf(std::span<const std::uint8_t> file);

// The format of a file, as the registry's rows (art/formats.h) say: by what its bytes start with where
// the format has a mark of its own, else by its name's extension (in any case), else by its shape where
// a format is known by one, else by its SAUCE data and file type; else the table's first, ANSI.
Format format_of(std::string_view name, std::span<const std::uint8_t> file);

// The file read by the reader of its format_of(); an ANSI text by `rules`.
Piece read_piece(std::string_view name, std::span<const std::uint8_t> file, int columns = 0,
                 AnsiRules rules = AnsiRules::scene);

}  // namespace art
