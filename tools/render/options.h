// The render tool's command line: what a run asks for, read from its options, and the help that says
// how it is used.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/render/piece_picture.h"
#include "tools/render/recording.h"

namespace render_tool {

// The player's name among the programs: its run takes paths and a line speed.
inline constexpr std::string_view player = "play";

struct Options {
  std::vector<std::filesystem::path> files;
  std::filesystem::path files_from;  // a list of paths ("-": standard input), one a line
  bool nul_separated = false;        // -0: the list's paths end with NUL
  bool recursive = false;            // -r: folders walked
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
  int thumbnail = 0;       // a thumbnail this many pixels wide beside each picture; 0: none
  bool index = false;      // an index page of the pictures
  bool smallest = false;   // PNGs compressed as small as the tool can make them
  bool art_alone = false;  // a recording of one file arriving: the piece alone unless --hints
  bool hints = false;      // the player's key hints kept in a recording of one file
};

// Thrown by parse: a refusal with why, or (why empty) the help asked for.
struct Usage {
  std::string why;
};
struct Version {};

Options parse(int argc, char** argv);

// The name the tool was started by: render, or "artpack render" from the package's command.
std::string tool_name();

// A path as a message on standard error may show it.
std::string shown(const std::filesystem::path& p);
// A failure as its message says it: a file system error by the path it names, as it is shown.
std::string said_of(const std::exception& e);

// The help, naming the tool as it was started, with the programs it runs (`program_names`, "a, b").
std::string help_text(const std::string& program_names);

}  // namespace render_tool
