#include "hosts/command_line.h"

#include <cstdio>
#include <vector>

namespace hosts {

std::string name_started_as(std::string_view own, std::string_view invoked) {
  const std::string by_command = "artpack " + std::string(own);
  return invoked == by_command ? by_command : std::string(own);
}

std::string help_text(const ProgramUsage& usage) {
  const std::string arguments = usage.arguments.empty() ? "" : " " + std::string(usage.arguments);
  // The program's own arguments with the option every program takes, under one heading.
  std::string options(usage.arguments_help.empty() ? "Options:\n" : usage.arguments_help);
  while (options.ends_with("\n\n")) options.pop_back();
  options += "  --no-sound  the PC's speaker not heard (ARTPACK_SOUND=off as well)\n\n";
  std::string s =
      "usage: " + std::string(usage.name) + " [--help] [--version] [--no-sound]" + arguments + "\n\n" +
      std::string(usage.summary) + "\n\n" + options + "Keys:\n" + std::string(usage.keys) +
      "\nThe screen is the terminal the program is started from, a window where a desktop started it,\n"
      "or none; ARTPACK_DISPLAY=terminal, window or none chooses. With standard input not a terminal,\n"
      "it is the keyboard, one key code a byte (0x00 then a scan code for an extended key), and its end\n"
      "ends the program with status 1; with standard output not a terminal, the texts the program\n"
      "prints go there instead of the screen.\n\n"
      "Exit status: 0 when the program ends, 1 at the end of scripted keys or a failed write, 2 for a\n"
      "display that cannot be had or a command line it does not take, 130 for Ctrl-C or the window's\n"
      "close button, 128 + N for signal N.\n";
  return s;
}

std::optional<int> answer(CommandLine::Kind kind, const std::string& text) {
  switch (kind) {
    case CommandLine::Kind::help:
    case CommandLine::Kind::version:
      std::fputs(text.c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Kind::refused:
      std::fputs(text.c_str(), stderr);
      return usage_status;
    case CommandLine::Kind::run:
      break;
  }
  return std::nullopt;
}

CommandLine read_command_line(std::span<const char* const> arguments, const ProgramUsage& usage,
                              std::string_view version) {
  std::vector<const char*> rest;
  for (const char* a : arguments) {
    if (a != no_sound_option) rest.push_back(a);
  }
  if (rest.size() < arguments.size()) {
    CommandLine line = read_command_line(rest, usage, version);
    line.no_sound = true;
    return line;
  }
  if (arguments.empty()) return {};
  const std::string_view first = arguments[0];
  if (arguments.size() == 1 && (first == "--help" || first == "-h"))
    return {CommandLine::Kind::help, help_text(usage)};
  if (arguments.size() == 1 && first == "--version") {
    return {CommandLine::Kind::version, std::string(usage.name) + " " + std::string(version) + "\n"};
  }
  const std::string_view what = first.starts_with("-") ? "takes no option " : "takes no argument ";
  return {CommandLine::Kind::refused, std::string(usage.name) + ": " + std::string(what) +
                                          std::string(first) + " (" + std::string(usage.name) +
                                          " --help says what it does)\n"};
}

}  // namespace hosts
