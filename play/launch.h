// The player's host side: its command line (the paths to lay the drive out of, the line speed) and the
// drive laid out of them, with which a machine is made ready for it. For the player on its
// own, the render tool's runs of it and its tests alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/command_line.h"
#include "hosts/drive/budget.h"
#include "pc/machine.h"

namespace play_host {

extern const hosts::ProgramUsage usage;

struct Arguments {
  std::vector<std::filesystem::path> paths;
  std::uint32_t baud = 0;  // 0: at once
  bool no_sound = false;
  bool dos = false;  // ANSI drawn as the DOS driver drew it
};

struct ReadArguments {
  hosts::CommandLine::Kind kind = hosts::CommandLine::Kind::run;
  Arguments arguments;
  std::string text;  // for help and version on standard output, a refusal's line on standard error
};

// `arguments` without the program's own name: [--baud N] [--no-sound] PATH... (--baud=N too; "--" ends the
// options).
ReadArguments read_arguments(std::span<const char* const> arguments, std::string_view version);

// "--baud N" or "--baud=N" as the render tool takes it too: the speed, or why it is refused.
struct Speed {
  std::uint32_t baud = 0;
  std::string refusal;
};
Speed read_speed(std::string_view text);

// The command tail that asks the player for `baud` ("/B:2400"), empty for at once.
std::string command_tail(std::uint32_t baud, bool dos = false);

// The drive laid out of the paths, once, for as many runs as want it.
struct Prepared {
  std::shared_ptr<const pc::Drive> drive;
  std::string command_tail;        // the speed, as the player reads it
  std::vector<std::string> lines;  // what was left out of the drive and why, one line a path
  bool empty = true;               // nothing at all to show

  // A machine made ready for the player: the drive mounted, the speed in its command tail.
  void ready(pc::Machine& machine) const {
    machine.mount(drive);
    machine.set_command_tail(command_tail);
  }
};

Prepared prepare(const Arguments& arguments, const hosts::DriveCaps& caps = {});

}  // namespace play_host
