// The page's text layer: the text page as characters, laid over the canvas, so that a screen reader
// reads what the screen says and a person can select and copy it. Each cell's glyph is the character
// its shape is (hosts/glyph_names.h: code page 437's with the VGA's font, a home computer's letters and
// signs with its font); attributes are not text, and a blinking character is there in both phases. The
// graphics modes have no text page: their layer is empty.
//
// A program may say where it draws a highlight bar (the viewer's menu): the row that bar is on is
// named too, with the text under the bar, so that the page can announce the entry highlighted as the
// bar moves. The bar is found on
// the screen as shown, the way a person sees it: a row whose cells across the bar's columns all have
// the bar's attribute, so that a piece shown full screen over the menu has no bar.
//
// Pure: the page and the tests call it alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hosts/glyph_names.h"
#include "pc/machine.h"

namespace hosts::web {

// The rows (first to last), the columns (first to last) and the attribute of a program's highlight bar.
struct Bar {
  int first_row = 0;
  int last_row = 0;
  int first_column = 0;
  int last_column = 0;
  std::uint8_t attribute = 0;
};

struct TextLayer {
  // The rows in UTF-8, each ended by "\n", without the blanks at their ends; blank rows at the bottom
  // left out.
  std::string text;
  int rows = pc::text_rows;  // of the text mode, whose cells the text lies over
  int highlighted_row = -1;  // the bar's row, or -1 where there is none
  std::string highlighted;   // the text under the bar, without the blanks at its ends
  friend bool operator==(const TextLayer&, const TextLayer&) = default;
};

// `namer`: one kept from call to call (a host's, at each frame), so that the glyphs are named again
// only when the font changes; without one, a namer for this call.
TextLayer text_layer(const pc::Machine& machine, const std::optional<Bar>& bar,
                     hosts::GlyphNamer* namer = nullptr);

}  // namespace hosts::web
