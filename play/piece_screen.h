// A piece on the screen, in its stages, one file each: the file read through DOS (piece_file.cpp), the
// VGA set up as the piece asks (piece_video.cpp: its font, the 50-row mode of an 8-row font, iCE
// colours, its palette), the screen over the piece (piece_view.cpp), the piece drawn as it would arrive
// over a serial line at the speed chosen (piece_arrival.cpp), the SAUCE record in a box
// (piece_record.cpp); piece_screen.cpp takes a piece through them, then keeps it whole and scrolled.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/piece.h"
#include "art/rip.h"
#include "common/platform.h"
#include "common/video.h"
#include "play/play.h"

namespace play {

// --- the file --------------------------------------------------------------------------------------

struct Loaded {
  std::vector<std::uint8_t> bytes;
  std::string failure;  // why the file could not be read, or empty
};

// The file at `path`, of `size` bytes as the folder gives it, read through DOS's file services.
Loaded load(const std::string& path, std::uint32_t size);

// --- the VGA as the piece asks ---------------------------------------------------------------------

// A fresh text mode, then the piece's font (its own, SAUCE's, that of its cell height: art/piece_font.h),
// its iCE colours and its palette.
void set_up_video(const art::Piece& piece);
// The piece's font alone, as set_up_video loads it.
void set_up_font(const art::Piece& piece);
// The 16 attribute colours through the DAC, as their palette registers reach it.
void set_text_palette(const art::Palette& palette);
// The 16 attribute colours a mode set gives the text mode.
const art::Palette& standard_text_palette();

// --- the screen over a piece -----------------------------------------------------------------------

inline constexpr std::uint8_t blank_attribute = 0x07;

struct View {
  int screen_rows = pc::text_rows;
  int columns = pc::text_columns;  // of the screen: 80, or 40 for a home computer's
  int rows = pc::text_rows;        // of the piece; the one under them has the hints where there is room
  bool hints = false;
  int top = 0;
  int left = 0;
};

// The hints take the bottom row where the piece leaves it free and they are wanted.
View view_for(int piece_height, bool hints = true);
void keep_in_piece(View& v, int width, int height);

// A cell's attribute with its own 24-bit colours, where it has them, as the nearest the text mode shows.
std::uint8_t shown_attribute(std::uint8_t attribute, std::uint32_t foreground, std::uint32_t background,
                             bool ice);

// The rows of the view from `cell(row, column)`, glyph and attribute, blank past the piece.
template <class CellOf>
void draw_view(const View& v, int width, int height, CellOf cell) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(v.rows) * static_cast<std::size_t>(v.columns) * 2);
  std::size_t at = 0;
  for (int r = 0; r < v.rows; ++r) {
    const int row = v.top + r;
    for (int c = 0; c < v.columns; ++c) {
      const int column = v.left + c;
      std::pair<std::uint8_t, std::uint8_t> shown{' ', blank_attribute};
      if (row < height && column < width) shown = cell(row, column);
      page[at++] = shown.first;
      page[at++] = shown.second;
    }
  }
  common::poke_block(pc::segment_text, 0, page);
}

struct Shown {
  const art::Piece& piece;
  std::vector<std::uint8_t> attributes;  // each cell's, its 24-bit colours made text colours
};

Shown shown_piece(const art::Piece& piece);
void draw_piece(const View& v, const Shown& s);

// "row 120 of 400, column 81 of 420": where the view is over a piece larger than the screen.
std::string position_text(const View& v, int width, int height);

// The view moved by an extended key (arrows, PgUp and PgDn, Home and End, and with Ctrl across); false
// for a key that moves nothing.
bool scrolled(View& v, std::uint8_t scan, int width, int height);

// --- a piece with pictures ------------------------------------------------------------------------

// A piece whose text drew pictures, made ready once for the super VGA's 640x400 in 256 colours
// (pc/vesa.h): the DAC's first 16 entries the piece's 16 colours, the other 240 a fixed palette (a
// 6x6x6 cube and 24 greys) that every 24-bit colour is brought to, the pictures' pixels with their
// error diffused (Floyd-Steinberg) so that they do not band. The palette never changes as the piece
// scrolls, so neither does any colour on the screen.
struct PicturedPiece {
  static constexpr std::uint16_t clear = 0x100;  // a picture's pixel that leaves the cells seen
  struct Picture {
    int x = 0;  // of the piece's pixels: 8 a column, the font's height a row
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;  // DAC indices, or clear
  };
  const art::Piece& piece;
  pc::Font font;
  std::array<pc::Rgb6, pc::Dac::entries> palette{};
  std::vector<std::uint8_t> foregrounds;  // each cell's DAC index
  std::vector<std::uint8_t> backgrounds;
  std::vector<Picture> pictures;
};

PicturedPiece pictured_piece(const art::Piece& piece);
// A picture placed on the piece's pixels and brought to the palette: its error diffused (the piece read
// whole), or each colour its nearest entry (a picture arriving, drawn again at each retrace).
PicturedPiece::Picture placed_picture(const std::array<pc::Rgb6, pc::Dac::entries>& palette,
                                      const pc::Picture& picture, int cell_height, bool diffused);
// The DAC entry of the fixed palette (16 to 255) nearest a 24-bit colour, or of the piece's 16 where one
// is nearer.
std::uint8_t nearest_entry(const std::array<pc::Rgb6, pc::Dac::entries>& palette, std::uint32_t rgb);

// The view's screen rows [first, end) drawn into `frame` (640x400, a byte a pixel): the cells' glyphs
// in the font, 8 pixels wide, then the pictures over them.
void draw_pictured_rows(const PicturedPiece& p, const View& v, int first, int end,
                        std::span<std::uint8_t> frame);

inline constexpr int pictured_cell_width = 8;

// A cell as the screen of pixels shows it: the font's glyph, its two colours' DAC entries.
struct GlyphCell {
  int glyph = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
};

// The view's screen rows [first, end) of glyphs from `cell(row, column)` (a GlyphCell), blank past
// `width` x `height`, into `frame`.
template <class CellOf>
void draw_glyph_rows(const pc::Font& font, const View& v, int first, int end, int width, int height,
                     std::span<std::uint8_t> frame, CellOf cell) {
  const int h = font.height;
  first = std::max(first, 0);
  end = std::min(end, v.screen_rows);
  for (int r = first; r < end; ++r) {
    const int row = v.top + r;
    for (int c = 0; c < v.columns; ++c) {
      const int column = v.left + c;
      GlyphCell g{' ', blank_attribute & 0x0F, 0};
      if (row < height && column < width) g = cell(row, column);
      const auto rows = font.glyph(g.glyph < font.count ? g.glyph : g.glyph & 0xFF);
      for (int y = 0; y < h; ++y) {
        std::uint8_t* line =
            &frame[static_cast<std::size_t>((r * h + y) * pc::vbe::width + c * pictured_cell_width)];
        const std::uint8_t bits = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < pictured_cell_width; ++x)
          line[x] = (bits << x & 0x80) != 0 ? g.foreground : g.background;
      }
    }
  }
}
// The pictures' parts over the view's screen rows [first, end).
void draw_pictures(const std::vector<PicturedPiece::Picture>& pictures, int cell_height, const View& v,
                   int first, int end, std::span<std::uint8_t> frame);
// Cells of glyph and attribute (its colours the piece's 16) along a row of the screen from `column`.
void draw_text_cells(const pc::Font& font, int row, int column,
                     std::span<const std::pair<std::uint8_t, std::uint8_t>> cells,
                     std::span<std::uint8_t> frame);
// The screen's pixels into display memory, a window at a time; or only what differs from `shown`, which
// then holds the frame.
void put_frame(std::span<const std::uint8_t> frame);
void put_frame_changes(std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& shown);

// The piece (its file's bytes, read by `rules`) arriving at `baud` in that mode, set up already: its
// text through the stream onto a canvas, drawn at each retrace in `p`'s font and palette, the view
// following the drawing down, each picture as its data has come (each colour its nearest: the piece
// whole has them with their error diffused); the keys and speeds are the text arrival's.
void arrive_pictured(const PicturedPiece& p, std::span<const std::uint8_t> file, View& v, std::uint32_t& baud,
                     art::AnsiRules rules);

// The piece with its pictures drawn into its cells as half blocks (▀, the top half's colour over the
// bottom's, each the mean of the picture's pixels there, the cell's own background where a half has
// none), as a text screen can show them; the pictures gone.
art::Piece pictures_as_half_blocks(const art::Piece& piece);

// The piece shown in that mode and scrolled by text rows, until a key leaves it, the last row saying
// where the view is while it moves over a piece larger than the screen; nullopt, having shown nothing,
// where the adapter has no such mode.
std::optional<Leave> show_pictured_piece(const Entry& entry, const art::Piece& piece,
                                         std::span<const std::uint8_t> file, Settings& settings, bool alone,
                                         art::AnsiRules rules);

// --- the arrival -----------------------------------------------------------------------------------

// Draws the piece as it arrives at `baud` from the file's bytes, until it has arrived or a key skips the
// rest: a text format through its stream, the cells of the others in order as their share arrives. The
// view follows the drawing down. `baud` is left at the speed + and - chose, which the player keeps.
// An ANSI text is read by `rules`; its palette changes are shown as they arrive, and its changes of line
// speed (CSI *r) change the pace from the byte after them, as the BBS terminals did; the piece's own
// palette is set again at the end.
void arrive(const Shown& shown, std::span<const std::uint8_t> file, View& v, std::uint32_t& baud,
            art::AnsiRules rules = art::AnsiRules::scene);

// The line speed an animation arrives at when none was asked for: a fast modem of the years the
// scene's animations were drawn for, at which they move as their authors watched them.
inline constexpr std::uint32_t animation_baud = 9600;
// Whether the piece is an animation: SAUCE says so, or its text goes back to the screen's top to draw
// it again, more than once (`text` the file's bytes before its SAUCE record).
bool animated(const art::Piece& piece, std::span<const std::uint8_t> text);

// --- what is not art ------------------------------------------------------------------------------

// What a file is that no art format claims and that is no text: an archive the drive did not open, a
// program, data; nothing for art and for text, which is drawn as ANSI.
std::optional<std::string> not_art(std::string_view name, std::span<const std::uint8_t> file);

// A screen of graphics kept until a key: N and P go on through the folder, any other back (or out,
// for a file named alone); the extended keys move nothing.
Leave leave_a_screen(bool alone);

// A picture (pictures.h) in mode 0x13 until a key: N and P go on through the folder, any other back.
enum class PictureFormat : std::uint8_t;
Leave show_picture(const Entry& entry, std::span<const std::uint8_t> file, PictureFormat format, bool alone);

// --- RIPscrip -------------------------------------------------------------------------------------

// A RIPscrip screen in the EGA's 640x350 in 16 colours (mode 0x10): its pixels and its palette.
void put_rip_screen(const art::RipScreen& screen);
// Rows `first` to `last` of a screen's 640x350 pixels into the planes of the mode set already.
void put_rip_rows(std::span<const std::uint8_t> pixels, int first, int last);
void put_rip_palette(const std::array<std::uint8_t, 16>& palette);
// A RIPscrip file drawn on that screen as it arrives at the speed chosen, then until a key: Tab shows
// its record, N and P go on through the folder, any other back. A speed chosen with + and - as it
// arrives is kept in `settings`.
Leave show_rip(const Entry& entry, const art::Piece& piece, std::span<const std::uint8_t> file,
               Settings& settings, bool alone);
// The screen drawn by `reader` in mode 0x10 (set already) as its data arrives at `baud`, the rows that
// change put as they change, until it has all arrived or a key skips the rest; the keys are the
// arrival's of a piece of text.
void arrive_rip(art::RipReader& reader, std::uint32_t& baud);

// --- the record ------------------------------------------------------------------------------------

// The lines of the box Tab shows: the SAUCE record's fields and comments, the file, the format, the
// font, the colours, and the notes of the reading.
std::vector<std::string> record_lines(const Entry& entry, const art::Piece& piece);

// Whether the piece's glyphs are code page 437's, as the player's own text is written.
bool glyphs_of_code_page_437(const art::Piece& piece);
// Whether the piece's glyphs are those of a font the PC carries (a code page's, the home computers'),
// which a terminal shows as the characters they are: false for a font of the piece's own.
bool font_carried(const art::Piece& piece);
// A box of `lines` on a fresh screen, until a key goes back.
void say(const std::string& title, const std::vector<std::string>& lines);

}  // namespace play
