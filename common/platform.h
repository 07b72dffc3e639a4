// The programs' platform routines: DOS console and process services, the video BIOS, the VGA's DAC
// ports and video memory, and the busy-wait pause, by the names the programs call them.
//
// They act on the machine bound by run_program for the length of a run. Like the services they stand
// for, only the file services report failure: DOS's error code, returned.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "pc/machine.h"

namespace common {

// 256 DAC entries of R, G, B, each 0..63.
using Palette = std::array<std::uint8_t, 768>;

inline constexpr std::uint16_t cursor_hidden = pc::hidden_cursor_shape;

// Runs `entry` as a program on `machine` and returns its exit status: what exit_program gave, or the
// status of the break key or of the end of key input.
int run_program(pc::Machine& machine, const std::function<void()>& entry);

// The machine of the program running on this thread.
pc::Machine& machine();

// DOS
std::uint8_t wait_key();
// Whether a key waits, taking none (int 21h AH=0Bh).
bool key_ready();
// The command tail the program was started with (PSP:80h), as its command line gave it.
std::string_view command_tail();
[[noreturn]] void exit_program();

// DOS files, on the drive the host laid out of the user's paths (pc/dos_files.h): paths from the drive's
// root with `\` or `/`, names in any case. A file opens for reading only.
using FileHandle = std::uint16_t;
using pc::DosError;
using pc::FindArea;
using pc::SeekOrigin;
pc::DosResult<FileHandle> open_file(std::string_view path);
// Up to 65535 bytes; a count short of what was asked for at the end of the file, 0 past it.
pc::DosResult<std::uint16_t> read_file(FileHandle handle, std::span<std::uint8_t> into);
pc::DosResult<std::uint32_t> seek_file(FileHandle handle, std::int32_t offset, SeekOrigin origin);
DosError close_file(FileHandle handle);
// The first entry of a folder matching `pattern`'s last name ("ART\\*.ANS"), folders too with
// pc::attribute_folder in `attributes`; then the next, until DosError::no_more_files.
DosError find_first(std::string_view pattern, std::uint8_t attributes, FindArea& area);
DosError find_next(FindArea& area);

// Video BIOS
void set_video_mode(std::uint8_t mode);
void set_cursor_shape(std::uint16_t shape);
void hide_cursor();
void set_cursor_position(std::uint8_t row, std::uint8_t column);
// The BIOS cursor's row and column (int 10h function 0x03).
struct CursorPosition {
  std::uint8_t row = 0;
  std::uint8_t column = 0;
};
CursorPosition cursor_position();
// The text mode's rows, as the BIOS keeps them after a mode set or a font load (0040:0084, plus one).
int screen_rows();
// The text mode's columns: 80, or 40 in mode 0x01 (0040:004A).
int screen_columns();
void write_char_attr(std::uint8_t character, std::uint8_t attribute);
void set_palette(const Palette& palette);
// The attribute controller's palette registers: which DAC entry each of the 16 text colours shows, and
// the border (int 10h AX=1000h).
void set_palette_register(std::uint8_t index, std::uint8_t dac_entry);
// Attribute bit 7 as blink (the mode set's choice) or as a bright background (int 10h AX=1003h).
void set_blink(bool blink);
// A program's own font, `height` bytes a glyph, into character map `map` from glyph `first`; activated,
// the text mode's characters take its height and its rows follow (int 10h AX=1100h, 1110h).
void load_font(std::span<const std::uint8_t> glyphs, std::uint8_t height, std::uint16_t first,
               std::uint8_t map, bool activate);
// The ROM's 8x8, 8x14 or 8x16 font into `map`, activated or not (int 10h AX=1101h-1114h).
void load_rom_font(std::uint8_t height, std::uint8_t map, bool activate);
// Which character maps attribute bit 3 shows (int 10h AX=1103h).
void select_character_maps(std::uint8_t specifier);

// The video BIOS's extension (int 10h AH=4Fh, pc/vesa.h): the super VGA's 640x400 in 256 colours. Each
// returns its status, AX: pc::vbe::status_done where it was done.
using VbeBlock = std::array<std::uint8_t, pc::vbe::info_bytes>;
std::uint16_t vbe_controller_info(VbeBlock& block);                // 4F00h
std::uint16_t vbe_mode_info(std::uint16_t mode, VbeBlock& block);  // 4F01h
std::uint16_t vbe_set_mode(std::uint16_t mode);                    // 4F02h
std::uint16_t vbe_current_mode(std::uint16_t& mode);               // 4F03h
// Window A's position in granularity units (4F05h, BH=00h, BH=01h).
std::uint16_t vbe_set_window(std::uint16_t position);
std::uint16_t vbe_window(std::uint16_t& position);

// VGA hardware
void port_out(std::uint16_t port, std::uint8_t value);
std::uint8_t port_in(std::uint16_t port);
void poke(std::uint16_t segment, std::size_t offset, std::uint8_t value);
void poke_block(std::uint16_t segment, std::size_t offset, std::span<const std::uint8_t> bytes);
// A load from video memory; in the 16-colour modes it fills the graphics controller's latches.
std::uint8_t peek(std::uint16_t segment, std::size_t offset);

// Until the next vertical retrace begins: the loop on input status register 1 (port 0x3DA, bit 3).
void wait_retrace();

// An empty countdown loop of `iterations`.
void busy_wait(std::uint32_t iterations);

}  // namespace common
