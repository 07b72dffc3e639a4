// The render tool: pictures of what the programs show, as a VGA would show them.
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "advert/advert.h"
#include "art/readers.h"
#include "common/platform.h"
#include "hosts/command_line.h"
#include "hosts/headless.h"
#include "hosts/shown_name.h"
#include "intro/intro.h"
#include "play/launch.h"
#include "play/play.h"
#include "tools/content_compiler/readers.h"
#include "tools/render/atomic_file.h"
#include "tools/render/info.h"
#include "tools/render/picture.h"
#include "tools/render/piece_picture.h"
#include "tools/render/recording.h"
#include "viewer/viewer.h"

namespace {

constexpr const char* help =
    R"(usage: render FILE --out PICTURE.png [LOOK] [--screen] [--blink-off] [--verbose]
       render FILE... --out-dir DIR [--jobs N] [LOOK] [--screen] [--blink-off] [--verbose]
       render FILE... --info [--json] [LOOK]
       render --program NAME --keys KEYS --out DIR [--blink-off] [--verbose]
       render --program NAME --keys KEYS --record FILE.gif|FILE.webp [--hold SECONDS] [--scale N]
                                                                      [--fps N] [--verbose]
       render --program play --keys KEYS (--out DIR | --record FILE) [--baud N] ... PATH...
       render FILE --baud N --record FILE.gif|FILE.webp [--hold SECONDS] [--scale N] [--fps N]
       render --help | --version

The first form draws an art file to a PNG, as its SAUCE record says it was drawn: ANSI (.ans .asc .nfo
.diz and any other name, through the console driver at the width SAUCE gives, 80 columns unless it
says, 24-bit colours included), BIN (cells of character and attribute, 160 columns unless SAUCE says),
XBin, ADF, IDF, Tundra, PCBoard and Avatar; in the font SAUCE names (or the file's own), with iCE colours
or blink, 8- or 9-pixel cells and the 4:3 stretch as it asks. It is one picture of the whole piece, no
row lost to scrolling, however wide or tall (up to 4096 columns and 2 Mi cells for ANSI, 4 Mi for the
other formats, and a picture of at most 64 Mi pixels, 5825 rows of 80 columns: what lies past is left
out, with a warning); --screen draws only the final 80x25 screen the
programs' console leaves of an ANSI file, or a BIN file's first 25 rows of 80. A file ends at its
end-of-file byte 0x1A; a SAUCE record after it is not drawn. A file of more than {largest file} is
refused before it is read. The second form draws each file to
DIR/NAME.png (its name without the extension), N files at a time (--jobs, the number of processors
unless given), each picture the same as one drawn alone; a file that cannot be drawn is reported and the
others are drawn all the same, what each file gave rise to said in the order the files were given. The third prints the SAUCE record and what each file holds (format, size, font,
colours, the repairs its reading made), or --json the same as JSON.

LOOK overrides what the file says: --columns N (the width of an ANSI or BIN file), --ice (bit 7 a
bright background) or --blink, --font NAME (a SAUCE font name: "IBM VGA", "IBM VGA50 866", "IBM EGA43",
...; one the tool does not have is drawn in the nearest, with a warning), --letter-spacing 8|9, --aspect
(stretched to the 4:3 of the PC's monitor) or --square.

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
one art file arriving at that speed, as the player shows it, then held as a program's end is.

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

// The name the tool was started by: render, or "artpack render" from the package's command.
std::string tool_name() {
  return hosts::name_started_as("render", program_invocation_short_name);
}

// A path as a message on standard error may show it.
std::string shown(const std::filesystem::path& p) {
  return hosts::shown_name(p.string());
}

// A failure as its message says it: a file system error by the path it names, as it is shown.
std::string said_of(const std::exception& e) {
  const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e);
  if (fs == nullptr || fs->path1().empty()) return e.what();
  return shown(fs->path1()) + ": " + fs->code().message();
}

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

using Entry = void (*)();
const std::map<std::string, Entry> programs = {
    {"viewer", viewer::program},
    {"advert", advert::program},
    {"intro", intro::program},
    {"play", play::program},
};
constexpr std::string_view player = "play";

struct Options {
  std::vector<std::filesystem::path> files;
  std::string program;
  std::string keys;
  std::filesystem::path out;
  std::filesystem::path out_dir;
  std::filesystem::path record;
  render_tool::RecordOptions recording;
  bool screen = false;
  bool blink_on = true;
  bool verbose = false;
  int columns = 0;  // 0: as the file says
  render_tool::PieceLook look;
  bool info = false;
  bool json = false;
  std::uint32_t baud = 0;  // the player's line speed; 0: at once
  int jobs = 0;            // files drawn at once; 0: one for each processor
};

struct Usage {
  std::string why;
};
struct Version {};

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
      const std::string text = value();
      const double scale = number(a, text);
      if (scale < 1 || scale > 8 || scale != std::floor(scale))
        throw Usage{a + " needs a whole number 1 to 8, not " + text};
      o.recording.scale = static_cast<int>(scale);
    } else if (a == "--columns") {
      const std::string text = value();
      const double n = number(a, text);
      if (n < 1 || n > art::max_columns || n != std::floor(n))
        throw Usage{a + " needs a whole number 1 to " + std::to_string(art::max_columns) + ", not " + text};
      o.columns = static_cast<int>(n);
    } else if (a == "--ice" || a == "--blink") {
      o.look.ice_colours = a == "--ice";
    } else if (a == "--font") {
      o.look.font = value();
    } else if (a == "--letter-spacing") {
      const std::string text = value();
      if (text != "8" && text != "9") throw Usage{a + " is 8 or 9, not " + text};
      o.look.letter_spacing = text == "8" ? 8 : 9;
    } else if (a == "--aspect" || a == "--square") {
      o.look.aspect = a == "--aspect";
    } else if (a == "--jobs" || a == "-j") {
      const std::string text = value();
      const double n = number(a, text);
      if (n < 1 || n > 1024 || n != std::floor(n))
        throw Usage{a + " needs a whole number 1 to 1024, not " + text};
      o.jobs = static_cast<int>(n);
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
    have_keys = true;
  }
  if (o.baud != 0 && o.program != player) throw Usage{"--baud is the player's line speed"};
  if (o.program == player) {
    if (o.files.empty()) throw Usage{"play needs the files, folders or archives to show after the options"};
  } else if (o.program.empty() == o.files.empty()) {
    throw Usage{"give either files or --program"};
  }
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
    if (o.out.empty() || o.out == render_tool::standard_output_name)
      throw Usage{"--program writes into the folder given with --out"};
  }
  if (o.program.empty() && o.files.size() > 1 && o.out_dir.empty())
    throw Usage{"several files need --out-dir"};
  if (o.jobs != 0 && o.out_dir.empty()) throw Usage{"--jobs goes with --out-dir"};
  if (o.verbose && o.out == render_tool::standard_output_name)
    throw Usage{"--verbose prints on standard output, where --out - writes the picture"};
  return o;
}

bool is_bin(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".bin";
}

content::Bytes file_bytes(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) {
    throw content::Error(shown(file) + (std::filesystem::exists(file) ? ": not a file" : ": no such file"));
  }
  return content::read_file(file);
}

// The piece in a file, a refusal naming the file.
art::Piece read_piece(const Options& o, const std::filesystem::path& file, const content::Bytes& bytes) {
  try {
    return art::read_piece(file.string(), bytes, o.columns);
  } catch (const art::Error& e) {
    throw content::Error(shown(file) + ": " + e.what());
  }
}

// The final screen the programs' console leaves of an ANSI file, or a BIN file's first screen.
render::Image render_screen(const Options& o, const std::filesystem::path& file,
                            const content::Bytes& bytes) {
  if (is_bin(file)) return render_tool::render_bin(content::bin_body(bytes), false, o.blink_on);
  return render_tool::render_ans(content::ans_body(bytes), false, o.blink_on);
}

// What drawing one file gave rise to: the lines for standard output (--verbose) and for standard error.
struct Said {
  std::ostringstream out;
  std::ostringstream err;
  bool failed = false;
};

void render_file(const Options& o, const std::filesystem::path& file, const std::filesystem::path& out,
                 Said& said) {
  const content::Bytes bytes = file_bytes(file);
  render::Image image;
  render_tool::Bands bands;
  if (o.screen) {
    image = render_screen(o, file, bytes);
    bands = render_tool::bands_of(image);
  } else {
    const art::Piece piece = read_piece(o, file, bytes);
    render_tool::PieceLook look = o.look;
    look.blink_on = o.blink_on;
    if (piece.format == art::Format::ansi) look.least_rows = pc::text_rows;  // at least a screen
    std::vector<std::string> stood_in;
    bands = render_tool::piece_bands(piece, look, stood_in);
    for (const std::string& n : stood_in)
      said.err << tool_name() << ": warning: " << shown(file) << ": " << hosts::shown_name(n) << "\n";
    if (o.verbose) {
      for (const std::string& n : piece.notes) said.out << file.string() << ": " << n << "\n";
    }
  }
  render_tool::write_png(out, bands);
  if (o.verbose) said.out << out.string() << ": " << bands.width << "x" << bands.height << "\n";
}

// One file drawn, its failure said as the rest of what it gave rise to.
void draw_one(const Options& o, const std::filesystem::path& file, const std::filesystem::path& out,
              Said& said) {
  try {
    render_file(o, file, out, said);
  } catch (const std::bad_alloc&) {
    said.err << tool_name() << ": " << shown(file) << ": out of memory\n";
    said.failed = true;
  } catch (const std::exception& e) {
    said.err << tool_name() << ": " << said_of(e) << "\n";
    said.failed = true;
  }
}

int print_info(const Options& o) {
  int failed = 0;
  for (const auto& file : o.files) {
    try {
      const art::Piece piece = read_piece(o, file, file_bytes(file));
      const render_tool::PieceStyle style = render_tool::style_of(piece, o.look);
      std::cout << (o.json ? render_tool::info_json(file.string(), piece, style)
                           : render_tool::info_text(file.string(), piece, style));
    } catch (const std::exception& e) {
      std::cerr << tool_name() << ": " << said_of(e) << "\n";
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}

int render_files(const Options& o) {
  if (!o.out_dir.empty()) std::filesystem::create_directories(o.out_dir);
  // Two files of one name would overwrite each other's picture: say so before drawing either.
  std::map<std::filesystem::path, std::filesystem::path> outs;
  for (const auto& file : o.files) {
    const std::filesystem::path out = o.out_dir.empty() ? o.out : o.out_dir / file.stem().concat(".png");
    if (const auto [at, added] = outs.emplace(out, file); !added) {
      throw Usage{shown(at->second) + " and " + shown(file) + " would both be drawn to " + shown(out)};
    }
  }
  const std::size_t count = o.files.size();
  const auto out_of = [&](std::size_t i) {
    return o.out_dir.empty() ? o.out : o.out_dir / o.files[i].stem().concat(".png");
  };
  // The files are drawn on as many threads as asked, each taking the next file not yet begun, the
  // largest first (a tall piece begun last would keep the others waiting); what each gave rise to is
  // said as soon as every file before it has been said, so in the order given.
  std::vector<std::size_t> order(count);
  std::vector<std::uintmax_t> sizes(count);
  for (std::size_t i = 0; i < count; ++i) {
    order[i] = i;
    std::error_code unknown;
    sizes[i] = std::filesystem::file_size(o.files[i], unknown);
    if (unknown) sizes[i] = 0;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  std::vector<Said> said(count);
  std::vector<char> done(count, 0);
  std::mutex mutex;
  std::condition_variable drawn;
  std::size_t next = 0;
  const auto work = [&] {
    for (;;) {
      std::size_t i = 0;
      {
        const std::lock_guard lock(mutex);
        if (next == count) return;
        i = order[next++];
      }
      draw_one(o, o.files[i], out_of(i), said[i]);
      {
        const std::lock_guard lock(mutex);
        done[i] = 1;
      }
      drawn.notify_one();
    }
  };
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t jobs =
      std::min<std::size_t>(count, o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : processors);
  std::vector<std::jthread> threads;
  if (jobs > 1) {
    threads.reserve(jobs);
    for (std::size_t t = 0; t < jobs; ++t) threads.emplace_back(work);
  }
  int failed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (jobs > 1) {
      std::unique_lock lock(mutex);
      drawn.wait(lock, [&] { return done[i] != 0; });
    } else {
      draw_one(o, o.files[i], out_of(i), said[i]);
    }
    std::cout << said[i].out.str() << std::flush;
    std::cerr << said[i].err.str();
    failed += said[i].failed;
    said[i] = Said{};  // its words said, its memory given back
  }
  return failed == 0 ? 0 : 1;
}

// The machine as the program expects to find it: for the player, the drive of the paths given and the
// line speed. What the drive leaves out goes to standard error, as the player itself says it.
std::function<void(pc::Machine&)> set_up_for(const Options& o) {
  if (o.program != player) return {};
  play_host::Prepared prepared = play_host::prepare({o.files, o.baud});
  for (const auto& line : prepared.lines) std::cerr << tool_name() << ": " << line << "\n";
  if (prepared.empty) throw std::runtime_error("nothing for the player to show");
  // One drive for every run: the recording runs the program twice.
  return [prepared = std::move(prepared)](pc::Machine& m) { prepared.ready(m); };
}

int render_program(const Options& o) {
  const auto program = programs.find(o.program);
  if (program == programs.end()) throw Usage{"no program named " + hosts::shown_name(o.program)};
  const std::string keys = render_tool::parse_keys(o.keys);
  const auto set_up = set_up_for(o);
  if (!o.record.empty()) {
    render_tool::RecordOptions recording = o.recording;
    recording.set_up = set_up;
    const auto made = render_tool::record_program(program->second, keys, o.record, recording);
    if (!made.sound.empty()) std::cout << made.sound.string() << ": the run's sound, beside its pictures\n";
    if (o.verbose) {
      std::cout << o.record.string() << ": " << made.width << "x" << made.height << ", "
                << static_cast<double>(made.ends) / 1e9 << " s; " << o.program << " ended with status "
                << made.status << "\n";
    }
    return 0;
  }
  std::filesystem::create_directories(o.out);
  // Pictures of an earlier run would pass for this one's.
  for (const auto& e : std::filesystem::directory_iterator(o.out)) {
    const std::string n = e.path().filename().string();
    if (n.size() >= 11 && std::isdigit(static_cast<unsigned char>(n[0])) && n[3] == '-' &&
        n.ends_with(".png")) {
      std::filesystem::remove(e.path());
    }
  }

  int shots = 0;
  const auto shoot = [&](const pc::Machine& machine, const char* moment) {
    render::Image image;
    render::draw_screen(machine, {.blink_on = o.blink_on, .cursor_on = true}, image);
    char name[32];
    std::snprintf(name, sizeof name, "%03d-%s.png", shots++, moment);
    render_tool::write_png(o.out / name, image);
    if (o.verbose) std::cout << (o.out / name).string() << ": " << image.width << "x" << image.height << "\n";
  };

  pc::Machine machine;
  if (set_up) set_up(machine);
  hosts::BytesKeySource source(keys);
  hosts::HeadlessHost host(source);
  host.on_wait([&](pc::Machine& m) { shoot(m, "wait"); });
  machine.attach(&host);
  const int status = common::run_program(machine, program->second);
  shoot(machine, "end");
  if (o.verbose) std::cout << o.program << " ended with status " << status << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The parts of tall pictures are drawn and compressed in buffers of a few hundred KiB on many threads
  // at once: kept in the heap when freed, not unmapped, each unmapping of which stops every processor
  // the tool runs on to flush its mappings.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  try {
    const Options o = parse(argc, argv);
    if (o.info) return print_info(o);
    return o.program.empty() ? render_files(o) : render_program(o);
  } catch (const Usage& u) {
    if (!u.why.empty()) {
      std::cerr << tool_name() << ": " << u.why << " (" << tool_name() << " --help says how it is used)\n";
      return 2;
    }
    std::string names;
    for (const auto& [name, entry] : programs) names += (names.empty() ? "" : ", ") + name;
    std::cout << help_as_started() << names << "." << help_keys;
    return 0;
  } catch (const Version&) {
    std::cout << tool_name() << " " PRESENTER_VERSION_TEXT "\n";
    return 0;
  } catch (const std::bad_alloc&) {
    std::cerr << tool_name() << ": out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << tool_name() << ": " << said_of(e) << "\n";
    return 1;
  }
}
