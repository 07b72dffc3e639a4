#include <cerrno>
#include <cstdio>
#include <string>

#include "hosts/run.h"
#include "play/launch.h"
#include "play/play.h"

int main(int argc, char** argv) {
  const auto read = play_host::read_arguments(
      std::span<const char* const>(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0),
      hosts::package_version());
  if (const auto status = hosts::answer(read.kind, read.text)) return *status;
  const play_host::Prepared prepared = play_host::prepare(read.arguments);
  const std::string name = hosts::name_started_as("play", program_invocation_short_name);
  for (const auto& line : prepared.lines) std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
  if (prepared.empty) {
    std::fprintf(stderr, "%s: nothing to show\n", name.c_str());
    return 1;
  }
  pc::Machine machine;
  prepared.ready(machine);
  // On a terminal the screen's glyphs are the terminal's: the player is told, to say so of a piece
  // with a font of its own, and whether the terminal shows its screens of pixels as images.
  return hosts::run_on_display(
      machine, play::program, read.arguments.no_sound, [&](pc::Machine& m, hosts::ChosenDisplay shown) {
        if (shown.kind == hosts::DisplayKind::terminal)
          m.set_command_tail(
              play::command_tail_for(read.arguments.baud, read.arguments.dos, true, !shown.images));
      });
}
