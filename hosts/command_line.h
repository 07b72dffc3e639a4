// What a program's command line asks of its host, before the PC starts: the programs themselves read no
// command line, as the DOS programs did, so the host answers --help and --version and refuses anything
// else with one line, as command-line programs do.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hosts {

inline constexpr int usage_status = 2;

// What the host tells of a program: its name, a line on what it is, and its keys.
struct ProgramUsage {
  std::string_view name;
  std::string_view summary;
  std::string_view keys;
  // What the program takes after its name, where it takes more than --help and --version, and what
  // those arguments mean.
  std::string_view arguments = {};
  std::string_view arguments_help = {};
};

// The name a program goes by: "artpack NAME" where the package's command started it (`invoked`, the
// name the process was started as, is that), else its own.
std::string name_started_as(std::string_view own, std::string_view invoked);

// What --help prints.
std::string help_text(const ProgramUsage& usage);

struct CommandLine {
  enum class Kind { run, help, version, refused };
  Kind kind = Kind::run;
  std::string text;  // what to print: on standard output for help and version, standard error when refused
  bool no_sound = false;  // --no-sound: the PC's speaker is not heard
};

// The option every program on a display takes: its speaker not heard.
inline constexpr std::string_view no_sound_option = "--no-sound";

// What a command line that is not for a run asks, done: the help or the version on standard output
// (status 0, 1 where it cannot be written), a refusal on standard error (usage_status); nothing for a run.
std::optional<int> answer(CommandLine::Kind kind, const std::string& text);

// `arguments` without the program's own name. `version` is the package's version and commit.
CommandLine read_command_line(std::span<const char* const> arguments, const ProgramUsage& usage,
                              std::string_view version);

}  // namespace hosts
