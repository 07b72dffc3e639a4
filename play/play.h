// The player: a viewer of art files on the PC's drive, as a DOS viewer of the modem years was. A list
// of the drive's folders and files with their SAUCE title, author and group; a piece drawn as it would
// arrive over a serial line at the speed chosen, then kept whole and scrolled; the SAUCE record over it.
//
// It reads the drive through DOS's file services and shows everything through the video BIOS, the
// VGA's registers and video memory, as the other programs do. The pieces' own formats are read by the
// art readers (art/readers.h), the player's own code as a DOS viewer carried its own; a piece of text
// (ANSI, PCBoard, Avatar) arrives through its format's stream (art/text_stream.h) onto a canvas of the
// piece's width, so that a piece wider or taller than the screen is kept.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace play {

// --- the command tail ----------------------------------------------------------------------------

// "/B:2400" asks for pieces to arrive at 2400 bits per second; none, at once. "/D" asks for ANSI to be
// drawn as the DOS driver drew it.
inline constexpr std::uint32_t slowest_baud = 300;
inline constexpr std::uint32_t fastest_baud = 115200;
// The speeds + and - step through, as a modem's menu offered them.
inline constexpr std::uint32_t line_speeds[] = {300,   1200,  2400,  4800,  9600,  14400,
                                                19200, 28800, 38400, 57600, 115200};

// The command tail that asks for `baud` ("/B:2400"; none for at once), DOS's drawing ("/D") and, on a
// terminal, "/T", with "/S" where it shows no images.
inline std::string command_tail_for(std::uint32_t baud, bool dos = false, bool glyphs_only = false,
                                    bool symbols_only = false) {
  std::string tail = baud == 0 ? std::string() : "/B:" + std::to_string(baud);
  const auto add = [&](const char* word) { tail += tail.empty() ? word : std::string(" ") + word; };
  if (dos) add("/D");
  if (glyphs_only) add("/T");
  if (symbols_only) add("/S");
  return tail;
}

// The next speed of line_speeds above and below `baud`, the fastest and slowest at the ends.
std::uint32_t faster(std::uint32_t baud);
std::uint32_t slower(std::uint32_t baud);

// A line speed as written in decimal digits ("2400"), if it is one from slowest_baud to fastest_baud:
// the command tail's and the command line's alike.
std::optional<std::uint32_t> read_baud(std::string_view digits);

// "/N" asks for the pieces alone, with no line of key hints under them.
inline constexpr std::string_view no_hints_switch = "/N";

struct Settings {
  std::uint32_t baud = 0;  // bits per second, ten a byte on the line; 0: at once
  // "/T": the screen is shown in a terminal's own font, not the VGA's, so a font the piece loads does
  // not show there: said on the hints' row and in the record.
  bool glyphs_only = false;
  // "/S": the screens of pixels are shown as block symbols (a terminal that shows no images), in which a
  // piece's text drawn as pixels cannot be read: a piece with pictures is shown in text mode, its
  // pictures as half blocks.
  bool symbols_only = false;
  bool hints = true;  // the line of key hints under a piece shorter than the screen
  bool dos = false;   // ANSI drawn as the DOS driver drew it
};
// What the tail asks for; anything it does not know is left alone.
Settings read_command_tail(std::string_view tail);

// --- the drive -----------------------------------------------------------------------------------

struct Entry {
  std::string name;  // as the drive has it
  bool folder = false;
  std::uint32_t size = 0;
  // From the file's SAUCE record, if it has one.
  std::string title;
  std::string author;
  std::string group;
  std::string date;  // CCYYMMDD
};

// "1994-05-17" of a SAUCE date, or the field as it is where it is no such date.
std::string date_text(const std::string& date);

// The folder's entries as the list shows them: folders first, then files, each in name order without
// regard to case. `folder` is the path of names from the root.
std::vector<Entry> read_folder(const std::vector<std::string>& folder);
// The DOS path of a folder's entry: names joined by backslashes.
std::string dos_path(const std::vector<std::string>& folder, std::string_view name);

// --- the screens ---------------------------------------------------------------------------------

inline constexpr std::uint8_t list_attribute = 0x74;    // red on light grey, the menu's list
inline constexpr std::uint8_t folder_attribute = 0x71;  // blue on light grey
inline constexpr std::uint8_t bar_attribute = 0x0F;     // bright white on black
inline constexpr std::uint8_t title_attribute = 0x1F;   // bright white on blue
inline constexpr std::uint8_t heading_attribute = 0x70;
inline constexpr std::uint8_t hint_key_attribute = 0x0F;
inline constexpr std::uint8_t hint_text_attribute = 0x30;  // black on cyan
inline constexpr std::uint8_t note_attribute = 0x4F;       // bright white on red

// The largest file the player reads: well past any piece (the readers' caps are 4 Mi cells), so that
// a file claiming more cannot take the memory.
inline constexpr std::uint32_t largest_file = 16u << 20;

// What a piece screen returns to the list for.
enum class Leave : std::uint8_t { list, next, previous, quit };

// Shows the file `entry` of `folder`: read, drawn as it arrives, then scrolled; returns what the person
// asked for next. A speed chosen with + and - is kept in `settings` for the pieces after.
Leave show_piece(const std::vector<std::string>& folder, const Entry& entry, Settings& settings, bool alone);

// The list of the drive, from its root; returns when the person leaves it.
void browse(Settings& settings);

// --- text on the screen --------------------------------------------------------------------------

// The glyphs of the font shown that stand for each code page 437 byte, where the font is not the PC's
// (a home computer's: art/home_machines.h).
using Glyphs = std::array<std::uint8_t, 256>;
// `text` (code page 437 bytes) at a row and column of the text page in `attribute`, cut at `width`
// columns and padded with blanks to it (0: as long as it is), each byte the glyph `glyphs` gives.
void put_text(int row, int column, std::string_view text, std::uint8_t attribute, int width = 0,
              const Glyphs* glyphs = nullptr);
// A drive name or SAUCE field as code page 437: UTF-8 where the bytes are UTF-8 (a host's names), each
// character the page has as its byte and any other as '?'; other bytes as they are.
std::string shown_name(std::string_view name);
// A line of key hints: pairs of key and what it does, in the period's style.
using Hints = std::vector<std::pair<std::string_view, std::string_view>>;
// The hints as a row of `columns` cells, glyph and attribute: each key and what it does while they fit.
std::vector<std::pair<std::uint8_t, std::uint8_t>> hint_cells(int columns, const Hints& hints);
// The hints along row `row` of the text page, each byte the glyph `glyphs` gives.
void put_hints(int row, const Hints& hints, const Glyphs* glyphs = nullptr);
// A box of `lines` in the middle of a screen of `rows` rows, with a title in its top border.
void put_box(int rows, std::string_view title, const std::vector<std::string>& lines);
// "12,345"
std::string grouped(std::uint32_t n);

void program();  // the entry

}  // namespace play
