// The ANSI console driver: takes the bytes DOS writes to the console and turns them into glyphs and
// attributes at the cursor of a surface, as a DOS ANSI driver does: on the VGA's text page for the
// programs, on a growing canvas for a reader of art files (art-file mode, which only such a reader sets).
//
//   ESC[...m   SGR, every parameter in order: 0 reset to 0x07, 1 bright, 5 blink, 7 reverse, 8 conceal,
//              30-37 / 40-47 colours in ANSI order (red=1, blue=4) mapped to the PC's (blue=1, red=4),
//              39 / 49 default foreground / background; in art-file mode also the 24-bit and 256-colour
//              forms (pc/rendition.h); others ignored
//   ESC[...t   art-file mode only: ESC[1;R;G;Bt / ESC[0;R;G;Bt, foreground / background 0xRRGGBB
//   ESC[2J     clear the surface with the current attribute, cursor home
//   ESC[K      clear from the cursor to the end of its row with the current attribute
//   ESC[r;cH   cursor position (also "f"), 1-based, missing or 0 meaning 1, clamped to the surface
//   ESC[nA/B/C/D  cursor up / down / forward / back n (default 1), stopping at the edges
//   ESC[s / u  save / restore the cursor position
// Every other sequence is read and ignored; in particular nothing here can type keys (no key
// reassignment, no status reports).
//
// Output: a glyph in the last column wraps to the next row at once; a line feed or wrap on the last row
// scrolls (what that does is the surface's). CR, LF, BS (non-destructive) and BEL act as on the console;
// HT (tab) writes spaces up to the next multiple of 8 columns, or to the wrap at the end of the row; all
// other bytes are drawn as glyphs, NUL among them (glyph 0, a blank in the current colours, as DOS and
// the editors drew it).
//
// The art-file mode is the ANSI-BBS model of the scene's BBS terminals and editors (their public
// description: the CTerm terminal characteristics), on a canvas (pc/canvas.h). Where DOS and the model
// agree it is DOS's, above; it adds:
//   LF         the line feed of the editors the art was drawn in: a new line, to column 0 (a file saved
//              with bare line feeds keeps its rows; with CR LF nothing changes). The terminals' own LF
//              keeps the column, as DOS's does, and drew such files as a staircase.
//   the wrap   at once, after the glyph in the last column, as DOS and the model both have it.
//   ESC[1K / ESC[2K   EL: the row from its start to the cursor / the whole row, in the current colours
//   ESC[nb     REP: the last glyph drawn, n more times (default 1)
//   ESC[n@ / ESC[nP   ICH / DCH: n blanks in at the cursor / n cells out, the rest of the row moving
//   ESC[nL / ESC[nM   IL / DL: n blank rows in at the cursor's row / n rows out, the rows below it moving,
//              to the bottom of the scrolling region where one is set (and only inside it), else to the
//              canvas's end, which IL pushes on down as an editor's inserted lines do
//   ESC[4h / ESC[4l   IRM: glyphs inserted, the row moving right / written over (the default)
//   ESC[t;br   DECSTBM: the scrolling region, rows t to b (1-based, default 1 and 25) of a screen of 25
//              rows, the cursor home. From the first, the text is on a terminal's screen: the screen is
//              the 25 rows that end at the lowest row reached, moves (CUP, CUU, CUD) are the screen's and
//              stop at its edges, and a line feed or wrap on the region's bottom row scrolls it: a region
//              of the whole screen moves the screen down the canvas (the rows above it are kept, as a
//              terminal's scrollback keeps them), a smaller one scrolls its own rows, the top one lost.
//              Before it, the canvas's rule: moves from the canvas's top row and no scrolling at all.
//   the strings, fonts, palette, line speed, bright and blink modes and music of pc/art_terminal.h,
//              kept in terminal() and never drawn.
//   DCS P1;P2;P3 q ... ST   a sixel picture (pc/sixel.h), decoded as it arrives into terminal().pictures,
//              its top-left corner at the top-left of the cursor's cell, in cells of
//              picture_cell_width x cell_height() pixels (pc/art_terminal.h). After it the text cursor is
//              where the VT340 leaves it with sixel scrolling on (DECSDM reset, the terminals' default):
//              in the picture's first column, on the row holding the top pixel of the band the data
//              ended in, so that data ending in "-" leaves the cursor below the picture when its height
//              is a whole number of rows, and the cursor gets there by line feeds, scrolling as they do.
//              (The VT330/VT340 reference, chapter 14, "sixel scrolling"; the VT340's placement as the
//              terminals that follow it measured it, the vt340test suite's cursor tests.) An ESC other
//              than ST, or the text's end, ends the picture where its data stopped, with a note.
// Read by DOS's rules (ConsoleMode::art_file_dos), an art file is drawn as the DOS driver drew it, with
// the exact colours: none of the above.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pc/ansi_parser.h"
#include "pc/art_terminal.h"
#include "pc/canvas.h"
#include "pc/rendition.h"
#include "pc/sixel.h"
#include "pc/surface.h"
#include "pc/text_page.h"
#include "pc/video.h"

namespace pc {

class Console {
 public:
  explicit Console(ConsoleMode mode = ConsoleMode::dos)
      : mode_(mode), parser_(mode == ConsoleMode::art_file) {}

  // Writes bytes onto a surface, or onto the text page at the BIOS cursor. Returns how many times the
  // bell rang.
  int write(std::span<const std::uint8_t> bytes, Surface& surface) {
    return write_on(surface, nullptr, bytes);
  }
  // On a canvas, with the art-file mode's edits.
  int write(std::span<const std::uint8_t> bytes, Canvas& canvas) { return write_on(canvas, &canvas, bytes); }
  int write(std::span<const std::uint8_t> bytes, Video& video) {
    TextPage page(video);
    return write(bytes, page);
  }

  std::uint8_t attribute() const { return pen_.attribute; }
  const Pen& pen() const { return pen_; }
  void set_attribute(std::uint8_t a) { pen_ = Pen{.attribute = a}; }
  // A mode set drops any half-read sequence, so a text cut off mid-sequence cannot swallow the next one.
  // The current colours stay: a driver keeps them across mode sets.
  void reset_parser() { parser_.reset(); }
  bool in_sequence() const { return parser_.in_sequence(); }
  // The text has ended: a sequence held for the byte after it is acted on as it stands.
  void end_text(Canvas& canvas);
  // What the art-file mode's sequences set beyond the cells.
  const ArtTerminal& terminal() const { return terminal_; }
  // The height of a cell in pixels, which places the sixel pictures on the cells: the font's (16, the
  // VGA's, unless a reader knows the piece's), or the soft font's that the text chose for its primary
  // slot.
  void set_cell_height(int height) { cell_height_ = height; }
  int cell_height() const;

 private:
  // What one write works on: the surface, its size, and the cursor that the text moves.
  struct Target {
    Surface& surface;
    int columns = 0;
    int rows = 0;
    Position cursor;
    Canvas* canvas = nullptr;  // the surface, where it is a canvas
  };
  // The scrolling region, rows of the screen from 0.
  struct Region {
    int top = 0;
    int bottom = 0;
  };
  static constexpr int screen_rows = 25;

  int write_on(Surface& surface, Canvas* canvas, std::span<const std::uint8_t> bytes);
  void put_glyph(std::uint8_t glyph, Target& t);
  void line_feed(Target& t);
  int control(std::uint8_t byte, Target& t);
  void dispatch(const CsiSequence& seq, Target& t);
  // The art-file mode's sequences; false for one that is not among them.
  bool dispatch_art(const CsiSequence& seq, Target& t);
  void set_modes(const CsiSequence& seq);
  void take_string(Target& t);
  // A sixel picture starts at the cursor, ends (ST, an ESC, the text's end), and is drawn in.
  void begin_picture(const Target& t);
  void end_picture(Target& t, bool unfinished);
  void feed_picture(std::span<const std::uint8_t> data);
  // A picture ended: the canvas reaches its rows, and its cells are marked covered.
  void cover(const Picture& picture, const Target& t);
  // Text drawn on `count` cells of `at`'s row from its column clears the pictures' pixels there.
  void uncover(Position at, int count);
  void uncover_all();
  // The canvas row of the screen's row `row`, clamped to the screen.
  int screen_row(int row) const;

  ConsoleMode mode_ = ConsoleMode::dos;
  AnsiParser parser_;
  Pen pen_;
  Position saved_;
  ArtTerminal terminal_;
  bool insert_ = false;
  std::uint8_t last_glyph_ = ' ';
  std::optional<Region> region_;
  int screen_top_ = 0;  // the canvas row of the screen's top row, once a region is set

  int cell_height_ = 16;
  // The picture whose data is arriving, drawn into the last of terminal_.pictures (or into `dropped_`,
  // where the caps leave it out, so that the cursor still moves as its data says).
  std::optional<SixelDecoder> sixel_;
  Position picture_at_;
  bool picture_kept_ = false;
  Picture dropped_;
  bool pictures_moved_ = false;  // a write changed a picture: one picture change when it ends
  std::size_t picture_pixels_ = 0;
  // One byte a canvas cell, row by row as far as the pictures reach: 1 where a picture covers the cell
  // and no text has been drawn there since.
  std::vector<std::uint8_t> covered_;
  int covered_columns_ = 0;
};

}  // namespace pc
