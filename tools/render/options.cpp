#include "tools/render/options.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "art/format_names.h"
#include "art/piece.h"
#include "hosts/command_line.h"
#include "hosts/shown_name.h"
#include "play/launch.h"
#include "tools/content_compiler/readers.h"
#include "tools/render/atomic_file.h"
#include "tools/render/collection.h"

namespace render_tool {

namespace {

constexpr const char* help =
    R"(usage: render FILE --out PICTURE.png [LOOK] [--screen] [--blink-off] [--verbose]
       render PATH... --out-dir DIR [-r] [--files-from LIST [-0]] [--jobs N] [--thumbnail W] [--index]
                                    [--smallest] [LOOK] [--screen] [--blink-off] [--verbose]
       render FILE... --info [--json] [LOOK]
       render --program NAME --keys KEYS --out DIR [--blink-off] [--verbose]
       render --program NAME --keys KEYS --record FILE.gif|FILE.webp [--hold SECONDS] [--scale N]
                                                                      [--fps N] [--verbose]
       render --program play --keys KEYS (--out DIR | --record FILE) [--baud N] ... PATH...
       render FILE --baud N --record FILE.gif|FILE.webp [--hold SECONDS] [--scale N] [--fps N] [--hints]
       render --help | --version

The first form draws an art file to a PNG, as its SAUCE record says it was drawn: ANSI (.ans .asc .nfo
.diz and any other name, through the console driver at the width SAUCE gives, 80 columns unless it
says, 24-bit colours and sixel pictures included, as the scene's editors and BBS terminals drew it, in
8-pixel cells where it has pictures), BIN (cells of
character and attribute, 160 columns unless SAUCE says or the file is whole rows of 80 alone),
)" ART_FORMAT_NAMES_AFTER_BIN R"(; in the font SAUCE names (or the file's own), with iCE colours
or blink, 8- or 9-pixel cells and the 4:3 stretch as it asks. It is one picture of the whole piece, no
row lost to scrolling, however wide or tall (up to 4096 columns and 4 Mi cells, and a picture of at
most 256 Mi pixels, 23301 rows of 80 columns: what lies past is left out, with a warning); --screen draws only the final 80x25 screen the
programs' console leaves of an ANSI file, or a BIN file's first 25 rows of 80. A file ends at its
end-of-file byte 0x1A; a SAUCE record after it is not drawn. A file of more than {largest file} is
refused before it is read. FILE - is read from standard input.

The second form draws a collection: each file named, each folder named with -r (--recursive) with
everything below it, each archive (named or found) as the folder of its members, archives inside
archives too, four deep (ZIP, LHA, RAR, 7z, tar and its compressions, CAB, ISO 9660), and the paths
listed in LIST (--files-from, - for standard input), one a line or NUL-separated with -0. Each
picture goes where the collection's tree has it: DIR/NAME.png for a file named, DIR/FOLDER/.../NAME.png
below a folder, DIR/.../PACK.ZIP/NAME.png for an archive's member; NAME is the file's name without its
ending unless another file of its folder has that name too, when both keep their whole names
(x.adf.png, x.bin.png). Every picture is the same as its file drawn alone. A file that cannot be drawn
is said in one line and the run goes on; a summary ends the run (drawn, refused by its reader, left out,
failed, the time). The files are drawn N at a time (--jobs, the number of processors the process may
use unless given) on one pool of that many threads, which also compresses the parts of tall pictures;
memory stays within about 200 MiB a file in flight for the largest picture (64 Mi pixels) and 256 MiB
for each archive open, whose members are held in memory while they are drawn. --thumbnail W writes
NAME.thumb.png beside each picture, W pixels wide; --index writes DIR/index.html, a page of the
collection's thumbnails (240 pixels wide unless --thumbnail says) with each piece's SAUCE title,
author, group and date, its format and size and a link to its picture, grouped by folder, group and
year, which needs nothing but the folder to be browsed. --smallest compresses the PNGs as small as the
tool can (libdeflate's highest level, each picture on one thread), for pictures drawn once and kept.

The third prints the SAUCE record and what each file holds (format, size, font,
colours, its sixel pictures, the repairs its reading made), or --json the same as JSON.

LOOK overrides what the file says: --columns N (the width of an ANSI or BIN file), --ice (bit 7 a
bright background) or --blink, --font NAME (a SAUCE font name: "IBM VGA", "IBM VGA50 866", "IBM EGA43",
...; one the tool does not have is drawn in the nearest, with a warning), --letter-spacing 8|9, --aspect
(stretched to the 4:3 of the PC's monitor) or --square, --dos (an ANSI file as the DOS driver drew it:
a bare line feed keeping its column, strings and music drawn as text, the terminals' sequences
ignored, 38;5;N below 16 through the text attribute).

The third form runs a program on the headless host with the given key codes and writes DIR/NNN-wait.png
each time the program waits for a key, and DIR/NNN-end.png when it ends. The fourth form records the same
run as an animated GIF or a lossless animated WebP: a frame for every retrace (70 a second) that changed
the screen as shown, wipes, fades and blinking included (a GIF's frames at least 2/100 s, a WebP's steps
a retrace apart two to a frame), timed by the PC's own clock, so the same keys give the same file. At
each key wait the screen is held for --hold seconds (2 unless given) before the next key is taken, and
the end is held the same; --scale draws every pixel N times larger; --fps keeps to at most N frames a
second, leaving out the steps of a fade or a wipe between them. A run whose PC's speaker sounded has its
sound beside the recording, FILE.wav (16-bit mono at 48 kHz on the same clock), which the tool names.

The player (play) is run on a drive of the paths given after the options (files, folders, archives), at
the line speed --baud gives (bits per second, 300 to 115200; at once without it). The last form records
one art file arriving at that speed, as the player shows it, then held as a program's end is: the
art alone, with the player's line of key hints only where --hints asks for it.

Programs: )";

constexpr const char* help_keys = R"(

KEYS is a string of key codes, one byte a key code, with escapes:
  \xHH  the code HH (two hex digits)    \0  0x00, the prefix of an extended key
  \r    Enter (0x0D)                     \e  Escape (0x1B)
  \n    0x0A    \t  0x09    \\  a backslash
every other character stands for its own code. An extended key is \0 then its scan code: Up \0\x48,
Down \0\x50. For example: --keys '\0\x50\0\x50\r \e' (Down, Down, Enter, Space, Escape). When the keys
run out the program ends as on the end of key input.

Pictures: 9x16 character cells, 720 pixels wide (400 high for one screen); mode 0x13 at 640x480 (4:3);
indexed PNG files in the colours shown. Blinking cells show their foreground (the blink's on phase)
unless --blink-off is given. --out - writes the picture on standard output, and a device, a FIFO or a
link to one is written in place; a link to a file is kept, the file it names replaced. Nothing else is
printed on standard output unless --verbose asks for each picture's name and size; problems go to
standard error, and the status is 1 when any file failed.
)";

// Where the help gives the size of the largest file read, in MiB.
constexpr std::string_view largest_file_mark = "{largest file}";
static_assert(content::largest_file % (std::size_t{1} << 20) == 0);

// The help's usage lines, naming the tool as it was started and aligned after the name.
std::string help_as_started() {
  const std::string_view own = "render";
  const std::string name = tool_name();
  const std::string_view text = help;
  const std::size_t usage_end = text.find("\n\n");
  std::string out;
  for (std::size_t at = 0; at < usage_end;) {
    const std::size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end - at);
    const std::size_t name_at = line.find(own);
    if (name_at == 7) {
      out += std::string(line.substr(0, name_at)) + std::string(name) +
             std::string(line.substr(name_at + own.size()));
    } else {
      out += std::string(name.size() - std::min(name.size(), own.size()), ' ') + std::string(line);
    }
    out += '\n';
    at = end + 1;
  }
  out += text.substr(usage_end + 1);
  out.replace(out.find(largest_file_mark), largest_file_mark.size(),
              std::to_string(content::largest_file >> 20) + " MiB");
  return out;
}

// The thumbnails' width where --index asks for the page and --thumbnail gives none.
constexpr int index_thumbnail_width = 240;

// A decimal number, as a person types one: no hexadecimal ("0x10" is not 16), no infinity, not negative.
double number(const std::string& option, const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [stopped, error] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || stopped != end || !std::isfinite(v) || v < 0) {
    throw Usage{option + " needs a decimal number, not " + text};
  }
  return v;
}

// A whole number from 1 to `most`.
int whole_number(const std::string& option, const std::string& text, int most) {
  const double n = number(option, text);
  if (n < 1 || n > most || n != std::floor(n)) {
    throw Usage{option + " needs a whole number 1 to " + std::to_string(most) + ", not " + text};
  }
  return static_cast<int>(n);
}

}  // namespace

std::string tool_name() {
  return hosts::name_started_as("render", program_invocation_short_name);
}

std::string shown(const std::filesystem::path& p) {
  return hosts::shown_name(p.string());
}

std::string said_of(const std::exception& e) {
  const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e);
  if (fs == nullptr || fs->path1().empty()) return e.what();
  return shown(fs->path1()) + ": " + fs->code().message();
}

std::string help_text(const std::string& program_names) {
  return help_as_started() + program_names + "." + help_keys;
}

Options parse(int argc, char** argv) {
  Options o;
  bool have_keys = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Usage{a + " needs a value"};
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      throw Usage{};
    } else if (a == "--version" && argc == 2) {
      throw Version{};
    } else if (a == "--out" || a == "-o") {
      o.out = value();
    } else if (a == "--out-dir") {
      o.out_dir = value();
    } else if (a == "--record") {
      o.record = value();
    } else if (a == "--hold") {
      o.recording.hold_seconds = number(a, value());
    } else if (a == "--fps") {
      o.recording.frames_per_second = number(a, value());
    } else if (a == "--scale") {
      o.recording.scale = whole_number(a, value(), 8);
    } else if (a == "--columns") {
      o.columns = whole_number(a, value(), art::max_columns);
    } else if (a == "--ice" || a == "--blink") {
      o.look.ice_colours = a == "--ice";
    } else if (a == "--font") {
      o.look.font = value();
    } else if (a == "--letter-spacing") {
      const std::string text = value();
      if (text != "8" && text != "9") throw Usage{a + " is 8 or 9, not " + text};
      o.look.letter_spacing = text == "8" ? 8 : 9;
    } else if (a == "--dos") {
      o.look.rules = art::AnsiRules::dos;
    } else if (a == "--aspect" || a == "--square") {
      o.look.aspect = a == "--aspect";
    } else if (a == "--jobs" || a == "-j") {
      o.jobs = whole_number(a, value(), 1024);
    } else if (a == "--recursive" || a == "-r") {
      o.recursive = true;
    } else if (a == "--files-from") {
      o.files_from = value();
      if (o.files_from.empty()) throw Usage{a + " needs a file, or - for standard input"};
    } else if (a == "--null" || a == "-0") {
      o.nul_separated = true;
    } else if (a == "--thumbnail") {
      o.thumbnail = whole_number(a, value(), 4096);
    } else if (a == "--index") {
      o.index = true;
    } else if (a == "--smallest") {
      o.smallest = true;
    } else if (a == "--hints") {
      o.hints = true;
    } else if (a == "--info") {
      o.info = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--screen") {
      o.screen = true;
    } else if (a == "--blink-off") {
      o.blink_on = false;
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--program") {
      o.program = value();
    } else if (a == "--baud") {
      const play_host::Speed speed = play_host::read_speed(value());
      if (!speed.refusal.empty()) throw Usage{speed.refusal};
      o.baud = speed.baud;
    } else if (a == "--keys") {
      o.keys = value();
      have_keys = true;
    } else if (a.starts_with("-") && a != "-") {
      throw Usage{"unknown option " + hosts::shown_name(a)};
    } else {
      o.files.emplace_back(a);
    }
  }
  // One file arriving at a line speed is the player's run on it, with no keys: held at its end.
  if (o.baud != 0 && o.program.empty()) {
    if (o.record.empty() || o.files.size() != 1)
      throw Usage{"--baud records one file: FILE --baud N --record OUT"};
    o.program = player;
    o.art_alone = true;
    have_keys = true;
  }
  if (o.baud != 0 && o.program != player) throw Usage{"--baud is the player's line speed"};
  if (o.hints && (o.record.empty() || o.files.size() != 1 || o.baud == 0))
    throw Usage{"--hints goes with a recording of one file: FILE --baud N --record OUT --hints"};
  const bool listed = !o.files_from.empty();
  if (o.nul_separated && !listed) throw Usage{"-0 says how the list of --files-from ends its paths"};
  if (listed && !o.program.empty()) throw Usage{"--files-from lists files to draw, not a program's paths"};
  if (std::count(o.files.begin(), o.files.end(), std::filesystem::path(standard_input_name)) +
          (o.files_from == standard_input_name) >
      1)
    throw Usage{"standard input is read once: give - once, as a file or as the list of --files-from"};
  if (o.program == player) {
    if (o.files.empty()) throw Usage{"play needs the files, folders or archives to show after the options"};
  } else if (o.program.empty() == (o.files.empty() && !listed)) {
    throw Usage{"give either files or --program"};
  }
  if (o.recursive && !o.program.empty()) throw Usage{"-r walks the folders of files to draw"};
  if (o.json && !o.info) throw Usage{"--json goes with --info"};
  if (o.info) {
    if (!o.program.empty() || !o.out.empty() || !o.out_dir.empty() || !o.record.empty())
      throw Usage{"--info prints on standard output and draws nothing"};
    return o;
  }
  if (!o.record.empty()) {
    if (o.program.empty() || !have_keys) throw Usage{"--record needs --program and --keys"};
    if (!o.out.empty() || !o.out_dir.empty()) throw Usage{"--record writes the one file it names"};
    return o;
  }
  if (o.out.empty() == o.out_dir.empty()) throw Usage{"give one of --out and --out-dir"};
  if (!o.program.empty()) {
    if (!have_keys) throw Usage{"--program needs --keys"};
    if (o.out.empty() || o.out == standard_output_name)
      throw Usage{"--program writes into the folder given with --out"};
  }
  if (o.program.empty() && (o.files.size() > 1 || listed) && o.out_dir.empty())
    throw Usage{"several files need --out-dir"};
  if (o.jobs != 0 && o.out_dir.empty()) throw Usage{"--jobs goes with --out-dir"};
  if ((o.thumbnail != 0 || o.index) && o.out_dir.empty())
    throw Usage{"--thumbnail and --index write into --out-dir"};
  if (o.thumbnail != 0 && o.thumbnail < 16) throw Usage{"--thumbnail needs a width of 16 pixels or more"};
  if (o.index && o.thumbnail == 0) o.thumbnail = index_thumbnail_width;  // the page shows them
  if (o.verbose && o.out == standard_output_name)
    throw Usage{"--verbose prints on standard output, where --out - writes the picture"};
  return o;
}

}  // namespace render_tool
