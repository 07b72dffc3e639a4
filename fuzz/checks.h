// What the fuzz targets check of each door that outside input comes through, beyond not crashing. Each
// check returns the first fault it finds, or nothing; the libFuzzer targets abort on a fault, and an
// ordinary test replays every input the fuzzers ever found (fuzz/regressions/) through the same checks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fuzz {

using Fault = std::optional<std::string>;

// The console driver fed the bytes in chunks whose sizes the input chooses (its first bytes): the
// cursor stays on the page after every chunk, and the page, cursor and colours come out the same as
// from the bytes in one go.
Fault check_console(std::span<const std::uint8_t> input);

// The art-file reader on a width from the input's first two bytes (1 to the canvas's maximum, low byte
// first), then chunk sizes and bytes as for the console: the canvas has width * height cells and no more
// rows than its cap allows, the exact colours one entry a cell (or none) each 0xRRGGBB or the
// attribute's; written in chunks, the cursor stays on the canvas (or the row below its cap) after every
// chunk, and the canvas, colours and notes come out the same.
Fault check_ansi_art(std::span<const std::uint8_t> input);

// The terminal's key decoder fed the bytes split where the input's first bytes say: only PC key codes
// come out; the break key, Escape or another control key only where the bytes hold a control byte (the
// Escape that starts a sequence among them); no more keys than bytes; and the same keys, split or
// not, as long as no wait runs out between the parts. Then fed again with waits between the parts.
Fault check_keys(std::span<const std::uint8_t> input);

// Each content reader given the input as a file: it is accepted, or refused with a message that names
// the file. An accepted catalogue was valid UTF-8; an accepted picture carries 320x200 indices and a
// 6-bit palette.
Fault check_piece(std::span<const std::uint8_t> input);
Fault check_menu(std::span<const std::uint8_t> input);
Fault check_catalogue(std::span<const std::uint8_t> input);
Fault check_picture(std::span<const std::uint8_t> input);

// The SAUCE reader: the data ends within the file, before the record where there is one; every text
// field and comment line is no longer than its field and ends in neither a space nor a NUL.
Fault check_art_sauce(std::span<const std::uint8_t> input);

// Each art reader given the input as a file of its format: it is refused with a reason and an offset
// within the file, or it gives a piece within the caps whose cells are width x height (its 24-bit
// colours none or as many), whose palette has 6-bit components and whose font 1-32 rows of 256 or 512
// glyphs. Beyond that: a BIN's cells are the file's bytes in order; an XBin has the size its header
// declares; a Tundra piece has 24-bit colours in every cell, an ADF and an IDF a font of 8x16 and a
// palette; a text format is 80 columns wide where SAUCE gives no width.
Fault check_art_bin(std::span<const std::uint8_t> input);
Fault check_art_xbin(std::span<const std::uint8_t> input);
Fault check_art_adf(std::span<const std::uint8_t> input);
Fault check_art_idf(std::span<const std::uint8_t> input);
Fault check_art_tundra(std::span<const std::uint8_t> input);
Fault check_art_pcboard(std::span<const std::uint8_t> input);
Fault check_art_avatar(std::span<const std::uint8_t> input);
// RIPscrip's screen drawn: 640x350 pixels of colours 0-15, palette registers of 6 bits, each kind of
// command read past noted once; its text a piece as the text formats' are.
Fault check_art_rip(std::span<const std::uint8_t> input);

// The home computers' screens: 40 columns, a screen's rows at least, every glyph of the machine's font,
// the same cells written in pieces.
Fault check_art_petscii(std::span<const std::uint8_t> input);
Fault check_art_atascii(std::span<const std::uint8_t> input);

// An archive read as the drive reads one, within small caps: the members make a tree of folders and
// files whose names are each one name (no separator, not "." or ".."), no deeper than the cap, with no
// more entries and no more bytes in memory than the caps allow, each file holding the bytes it says.
Fault check_archive(std::span<const std::uint8_t> input);

// A picture a pack holds (PNG, GIF, JPEG by its first bytes), decoded and fitted to mode 0x13 as the
// player shows it: refused with PictureError or decoded to the size its header gives; the screen's
// 64000 indices and 768 six-bit components.
Fault check_play_picture(std::span<const std::uint8_t> input);

// DOS's file services given the input's lines as paths on a small drive: an open succeeds only on one
// of the drive's files and reads its bytes; a find gives only names the drive holds, and ends.
Fault check_dos_paths(std::span<const std::uint8_t> input);

}  // namespace fuzz
