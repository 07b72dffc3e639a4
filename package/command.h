// The artpack command: the package's programs as its subcommands, each run from the package's own
// folder of programs (libexec), which are not on the PATH. What a command line asks is decided here,
// apart from finding and starting the program, so that a table of cases can test it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace artpack {

inline constexpr int usage_status = 2;

struct Subcommand {
  std::string_view name;
  std::string_view summary;
};

// Every program the package carries, in the order the help lists them.
inline constexpr Subcommand subcommands[] = {
    {"viewer", "the collection's menu: the pack's pieces, each shown full screen"},
    {"intro", "two 320x200 pictures wiped in, then a fade to black"},
    {"advert", "two screens joined by palette fades"},
    {"play", "any art file, folder or archive, drawn as it arrives over a modem"},
    {"render", "art files and scripted runs drawn to PNG pictures and recordings"},
};

struct Decision {
  enum class Kind { print, refuse, run };
  Kind kind = Kind::print;
  std::string text;                    // print: for standard output; refuse: the line for standard error
  std::string program;                 // run: the subcommand's program
  std::vector<std::string> arguments;  // run: what follows its name
  bool window = false;                 // run: in a window (--window), as from a desktop's menu
};

// `arguments` without the command's own name; `version` the package's version and commit.
Decision decide(std::span<const char* const> arguments, std::string_view version);

}  // namespace artpack
