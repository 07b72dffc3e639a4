// The render tool: pictures of what the programs show, as a VGA would show them.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "advert/advert.h"
#include "common/platform.h"
#include "hosts/headless.h"
#include "intro/intro.h"
#include "tools/content_compiler/content.h"
#include "tools/render/picture.h"
#include "viewer/viewer.h"

namespace {

constexpr const char* help = R"(usage: render FILE.ans|FILE.bin --out PICTURE.png [--screen] [--blink-off]
       render --program NAME --keys KEYS --out DIR [--blink-off]

The first form draws an ANSI file (through the console driver, as the viewer shows a piece) or a BIN
file (80x25 cells of character and attribute, as the viewer copies its menu screen) to a PNG. It is one
tall picture of the whole file, no row lost to scrolling, unless --screen asks for the final 80x25
screen only. An ANSI file ends at its end-of-file byte 0x1A; a SAUCE record after it is not drawn. A
file the content compiler would refuse is still drawn, with the reason on standard error.

The second form runs a program on the headless host with the given key codes and writes DIR/NNN-wait.png
each time the program waits for a key, and DIR/NNN-end.png when it ends. Programs: )";

constexpr const char* help_keys = R"(

KEYS is a string of key codes, one byte a key code, with escapes:
  \xHH  the code HH (two hex digits)    \0  0x00, the prefix of an extended key
  \r    Enter (0x0D)                     \e  Escape (0x1B)
  \n    0x0A    \t  0x09    \\  a backslash
every other character stands for its own code. An extended key is \0 then its scan code: Up \0\x48,
Down \0\x50. For example: --keys '\0\x50\0\x50\r \e' (Down, Down, Enter, Space, Escape). When the keys
run out the program ends as on the end of key input.

Pictures: 9x16 character cells, 720 pixels wide (400 high for one screen); mode 0x13 at 640x480 (4:3).
Blinking cells show their foreground (the blink's on phase) unless --blink-off is given.
)";

using Entry = void (*)();
const std::map<std::string, Entry> programs = {
    {"viewer", viewer::program},
    {"advert", advert::program},
    {"intro", intro::program},
};

struct Options {
  std::string file;
  std::string program;
  std::string keys;
  std::filesystem::path out;
  bool screen = false;
  bool blink_on = true;
};

struct Usage {
  std::string why;
};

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
    } else if (a == "--out" || a == "-o") {
      o.out = value();
    } else if (a == "--screen") {
      o.screen = true;
    } else if (a == "--blink-off") {
      o.blink_on = false;
    } else if (a == "--program") {
      o.program = value();
    } else if (a == "--keys") {
      o.keys = value();
      have_keys = true;
    } else if (a.starts_with("-")) {
      throw Usage{"unknown option " + a};
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      throw Usage{"one file at a time"};
    }
  }
  if (o.out.empty()) throw Usage{"--out is required"};
  if (o.program.empty() == o.file.empty()) throw Usage{"give either a file or --program"};
  if (!o.program.empty() && !have_keys) throw Usage{"--program needs --keys"};
  return o;
}

bool is_bin(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".bin";
}

int render_file(const Options& o) {
  const content::Bytes file = content::read_file(o.file);
  render::Image image;
  if (is_bin(o.file)) {
    try {
      content::menu_screen_of(o.file, file);
    } catch (const content::Error& e) {
      if (o.screen) std::cerr << "render: note: " << e.what() << "\n";
    }
    image = render_tool::render_bin(content::bin_body(file), !o.screen, o.blink_on);
  } else {
    try {
      content::screen_text_of(o.file, file);
    } catch (const content::Error& e) {
      std::cerr << "render: warning: the build would refuse this file: " << e.what() << "\n";
    }
    image = render_tool::render_ans(content::ans_body(file), !o.screen, o.blink_on);
  }
  render_tool::write_png(o.out, image);
  std::cout << o.out.string() << ": " << image.width << "x" << image.height << "\n";
  return 0;
}

int render_program(const Options& o) {
  const auto program = programs.find(o.program);
  if (program == programs.end()) throw Usage{"no program named " + o.program};
  const std::string keys = render_tool::parse_keys(o.keys);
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
    std::cout << (o.out / name).string() << "\n";
  };

  pc::Machine machine;
  hosts::BytesKeySource source(keys);
  hosts::HeadlessHost host(source);
  host.on_wait([&](pc::Machine& m) { shoot(m, "wait"); });
  machine.attach(&host);
  const int status = common::run_program(machine, program->second);
  shoot(machine, "end");
  std::cout << o.program << " ended with status " << status << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = parse(argc, argv);
    return o.program.empty() ? render_file(o) : render_program(o);
  } catch (const Usage& u) {
    if (!u.why.empty()) std::cerr << "render: " << u.why << "\n\n";
    std::string names;
    for (const auto& [name, entry] : programs) names += (names.empty() ? "" : ", ") + name;
    (u.why.empty() ? std::cout : std::cerr) << help << names << "." << help_keys;
    return u.why.empty() ? 0 : 2;
  } catch (const std::exception& e) {
    std::cerr << "render: " << e.what() << "\n";
    return 1;
  }
}
