// The machine's screen as pixels, as a VGA shows it on a monitor.
//
// Text mode: the VGA's 8x16 font in 9x16 character cells, so 80x25 is 720x400; in the 40-column mode
// (0x01) each pixel twice as wide, so 40x25 is 720x400 too. Cells are 8 pixels wide where the sequencer's
// clocking mode asks, and each scan line twice where the CRT controller doubles them: 40x25 in an 8x8
// font so is 640x400, the 320x200 of the home computers' screens. The font is 8 pixels
// wide; the ninth column repeats the eighth for the line-drawing bytes 0xC0-0xDF (so horizontal lines
// join) and shows the background for all others. Blinking cells (attribute bit 7) show their background
// only in the blink's off phase. A visible cursor is an underline in the cell's foreground colour. Cells
// in the PC's other fonts and looks are drawn by render/text_raster.h.
//
// Mode 0x13: 320x200 pixels through the DAC, shown at 4:3 as 640x480 (each pixel two wide and 2.4 high
// on average, as a monitor stretches the 200 lines over its height). Modes 0x10 and 0x12: 640x480
// (render/planar_raster.h). The super VGA's 256-colour mode: 640x400 (render/super_raster.h).
#pragma once

#include <cstdint>

#include "pc/machine.h"
#include "render/image.h"
#include "render/text_cells.h"
#include "render/text_raster.h"

namespace render {

inline constexpr int cell_width = 9;
inline constexpr int cell_height = 16;
inline constexpr int text_width = pc::text_columns * cell_width;  // 720
inline constexpr int text_height = pc::text_rows * cell_height;   // 400
inline constexpr int graphics_shown_width = 640;
inline constexpr int graphics_shown_height = 480;

struct RasterOptions {
  bool blink_on = true;   // the blink phase: blinking cells show their foreground
  bool cursor_on = true;  // the cursor's own blink phase: a visible cursor is drawn
};

// The 9 pixels of one row of a glyph's cell in the VGA's 8x16 font, bit 8 the leftmost.
std::uint16_t cell_row_bits(std::uint8_t glyph, int row);

// Draws the mode 0x13 frame buffer through the DAC at 640x480.
void draw_graphics(const pc::Machine& machine, Image& out);

// The whole screen as shown now: text mode with its cursor, a graphics mode at 4:3, or the super VGA's
// 640x400 as text mode's 400 lines are.
void draw_screen(const pc::Machine& machine, const RasterOptions& options, Image& out);

// The whole screen at the VGA's own resolution, for a display that scales it to 4:3 itself (the window,
// the page): text mode as draw_screen draws it, mode 0x13 as its 320x200 pixels, 0x10 and 0x12 as
// their 640x350 and 640x480, the super VGA's mode as its 640x400.
void draw_native(const pc::Machine& machine, const RasterOptions& options, Image& out);

}  // namespace render
