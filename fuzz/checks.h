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

}  // namespace fuzz
