// Video state of the VGA as the programs see it: the current mode (0x03, 80x25 text; 0x01, 40x25 text;
// 0x13, 320x200 in 256 colours; the 16-colour modes; the super VGA's 640x400, pc/vesa.h), text page 0 at
// segment 0xB800,
// the mode 0x13 frame buffer at segment 0xA000, the BIOS cursor and the attribute controller's
// palette registers, which route the 16 text colours to DAC entries, and its blink bit (mode control
// register bit 3): set, attribute bit 7 makes a cell blink; clear, it makes the background bright,
// sixteen background colours and nothing blinking, as art drawn for "iCE colours" wants it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/planes.h"
#include "pc/vesa.h"

namespace pc {

inline constexpr int text_columns = 80;
inline constexpr int text_rows = 25;
inline constexpr std::size_t text_page_bytes = text_columns * text_rows * 2;  // 4000, the 80x25 page
// Text memory at segment 0xB800, 32 KiB: the page of a text mode with more rows (a smaller font) is
// larger, up to what it holds. The VGA's text modes have 400 scan lines, so a font of 8 rows gives 50
// text rows, one of 14 gives 28.
inline constexpr std::size_t text_memory_bytes = 0x8000;
inline constexpr int largest_text_rows = static_cast<int>(text_memory_bytes / (text_columns * 2));  // 204
inline constexpr int text_scan_lines = 400;
// The text rows a font of `height` rows gives.
constexpr int text_rows_for(int height) {
  return height < 1 ? text_rows : std::min(text_scan_lines / height, largest_text_rows);
}
inline constexpr int graphics_width = 320;
inline constexpr int graphics_height = 200;
inline constexpr std::size_t frame_buffer_bytes = graphics_width * graphics_height;  // 64000

inline constexpr std::uint16_t segment_text = 0xB800;
inline constexpr std::uint16_t segment_graphics = 0xA000;

inline constexpr std::uint8_t mode_text = 0x03;
inline constexpr std::uint8_t mode_text_40 = 0x01;  // 40x25: each character clock twice as long
inline constexpr std::uint8_t mode_graphics = 0x13;
// The 16-colour graphics modes, planar (pc/planes.h): 0x10 the EGA's 640x350, 0x12 the VGA's 640x480.
// A line is 80 bytes of each plane, eight pixels a byte.
inline constexpr std::uint8_t mode_ega_graphics = 0x10;
inline constexpr std::uint8_t mode_vga_graphics = 0x12;
inline constexpr int planar_width = 640;
inline constexpr int planar_line_bytes = planar_width / 8;
constexpr bool planar_mode(std::uint8_t mode) {
  return mode == mode_ega_graphics || mode == mode_vga_graphics;
}
// The lines a planar mode shows: 350 or 480.
constexpr int planar_height(std::uint8_t mode) {
  return mode == mode_ega_graphics ? 350 : 480;
}

// The two registers a program sets for the text modes' cells, reached by index and data port as on the
// VGA: the sequencer's clocking mode (index 1, bit 0: 8-dot characters; clear, 9) and the CRT
// controller's maximum scan line (index 9, bit 7: each scan line shown twice, as mode 0x13 has it, so
// that a font of 8 rows fills 16 lines and 200 lines of cells fill the screen's 400). A mode set clears
// both bits.
// (The sequencer's ports, port_sequencer_index and _data, are pc/planes.h's, whose registers they reach too.)
inline constexpr std::uint16_t port_crtc_index = 0x3D4;
inline constexpr std::uint16_t port_crtc_data = 0x3D5;
inline constexpr std::uint8_t sequencer_clocking_mode = 0x01;
inline constexpr std::uint8_t clocking_8_dots = 0x01;
inline constexpr std::uint8_t crtc_maximum_scan_line = 0x09;
inline constexpr std::uint8_t scan_doubling = 0x80;

// BIOS cursor shape word: start scan line in the high byte, end line in the low byte; bit 5 of the start
// line hides the cursor. 0x0607 is what the BIOS keeps for mode 0x03 (an underline cursor).
inline constexpr std::uint16_t standard_cursor_shape = 0x0607;
inline constexpr std::uint16_t hidden_cursor_shape = 0x2000;

// The VGA's own turns, in retraces: blinking characters show their foreground for 16 retraces and
// their background for 16; the text cursor is on for 8 and off for 8.
inline constexpr std::uint64_t character_blink_retraces = 16;
inline constexpr std::uint64_t cursor_blink_retraces = 8;

struct Cursor {
  std::uint8_t row = 0;
  std::uint8_t column = 0;
  std::uint16_t shape = standard_cursor_shape;

  bool visible() const { return (shape & 0x2000) == 0; }
};

inline constexpr std::size_t cell_offset(int row, int column) {
  return static_cast<std::size_t>(row * text_columns + column) * 2;
}

// Palette registers after a mode 0x03 set: colours 0-5 and 7 map to DAC 0-5 and 7, colour 6 (brown) to
// 0x14, the bright colours 8-15 to 0x38-0x3F.
inline constexpr std::array<std::uint8_t, 16> standard_palette_registers = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The attribute controller's index of the overscan (border) register, as the palette services take it.
inline constexpr std::uint8_t overscan_register = 0x11;

struct Video {
  std::uint8_t mode = mode_text;
  std::array<std::uint8_t, text_memory_bytes> text_page{};  // the page shown is its first rows
  std::array<std::uint8_t, frame_buffer_bytes> frame_buffer{};
  Cursor cursor;
  std::array<std::uint8_t, 16> palette_registers = standard_palette_registers;
  std::uint8_t overscan = 0;  // the border colour, a DAC index (0: black, as a mode set leaves it)
  bool blink = true;
  std::uint8_t rows = text_rows;        // of the text mode: 400 scan lines over the font's height
  std::uint8_t font_height = 16;        // of the font the text mode shows, 1 to 32
  std::uint8_t columns = text_columns;  // 80, or 40 in mode 0x01
  bool eight_dots = false;              // 8-pixel character cells; else 9
  bool double_scan = false;             // each of the cells' scan lines shown twice

  bool text() const { return mode == mode_text || mode == mode_text_40; }
  // The bytes of the text page as shown: `rows` rows of `columns` cells.
  std::size_t text_bytes() const { return static_cast<std::size_t>(rows) * columns * 2; }
  std::size_t cell_at(int row, int column) const {
    return static_cast<std::size_t>(row * columns + column) * 2;
  }
  // The text rows the font's height gives, each of its lines twice where they are doubled.
  int rows_shown() const { return text_rows_for(font_height * (double_scan ? 2 : 1)); }
};

}  // namespace pc
