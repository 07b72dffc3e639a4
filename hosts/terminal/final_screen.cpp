/*
 * Writes the machine's text screen as one string of UTF-8 characters and SGR sequences. The screen
 * is turned into cells, then each row is cut at its right end and walked beside the last pen sent,
 * so that a sequence goes out only where the pen changes. Each row written starts and ends in the
 * plain pen, so none depends on the row above. Outside text mode the result is empty.
 */
#include "hosts/terminal/final_screen.h"

#include <algorithm>

#include "hosts/terminal/colours.h"
#include "hosts/terminal/sequences.h"
#include "pc/console.h"
#include "pc/cp437.h"
#include "render/text_cells.h"

namespace hosts::terminal {

namespace {

// A pen of the final screen, which has no display to draw its blink: SGR 5 does.
struct FinalPen {
  TermColour fg;
  TermColour bg;
  bool blink = false;
  friend bool operator==(const FinalPen&, const FinalPen&) = default;
};

}  // namespace

std::string final_screen(const pc::Machine& machine, ColourForm form) {
  if (machine.video().mode != pc::mode_text) return {};
  const render::TextCells cells = render::text_cells(machine);
  // A cursor row past the last one is clamped, or the loop would read beyond the cells.
  const int last_row = std::min<int>(machine.video().cursor.row, machine.video().rows - 1);
  const TextTermColours colour(machine, form);
  const render::Rgb8 plain_fg = render::standard_text_colours()[pc::default_attribute & 0x0F];
  const render::Rgb8 plain_bg = render::standard_text_colours()[pc::default_attribute >> 4];
  const FinalPen plain{};
  std::string out;
  for (int r = 0; r <= last_row; ++r) {
    const auto* row = &cells[static_cast<std::size_t>(r * pc::text_columns)];
    // A blank on another background stops the cut, since its colour shows.
    int end = pc::text_columns;
    while (end > 0 && render::blank_glyph(row[end - 1].glyph) && row[end - 1].background == plain_bg) --end;
    if (r == last_row && end == 0) break;  // the prompt takes the cursor's row, as on the PC
    FinalPen last = plain;
    for (int c = 0; c < end; ++c) {
      const render::TextCell& cell = row[c];
      // A blank shows no foreground, so its background alone decides.
      const bool standard =
          cell.background == plain_bg && (cell.foreground == plain_fg || render::blank_glyph(cell.glyph));
      const FinalPen pen = standard ? FinalPen{{}, {}, cell.blink}
                                    : FinalPen{colour(cell.foreground), colour(cell.background), cell.blink};
      if (last != pen) {
        // The leading 0 clears what the last pen set: a blinking standard cell gives 0;5 and a
        // return to plain just 0.
        out += seq::csi;
        out += '0';
        if (pen.blink) out += ";5";
        if (pen.fg != plain.fg || pen.bg != plain.bg) {
          out += ';';
          append_sgr_colour(out, pen.fg, 38);
          out += ';';
          append_sgr_colour(out, pen.bg, 48);
        }
        out += 'm';
        last = pen;
      }
      pc::cp437::append_utf8(out, cell.glyph);
    }
    if (last != plain) out += seq::plain_pen;
    out += "\r\n";
  }
  return out;
}

}  // namespace hosts::terminal
