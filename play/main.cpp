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
  switch (read.kind) {
    case hosts::CommandLine::Kind::help:
    case hosts::CommandLine::Kind::version:
      std::fputs(read.text.c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case hosts::CommandLine::Kind::refused:
      std::fputs(read.text.c_str(), stderr);
      return hosts::usage_status;
    case hosts::CommandLine::Kind::run:
      break;
  }
  pc::Machine machine;
  const play_host::Prepared prepared = play_host::prepare(machine, read.arguments);
  const std::string name = hosts::name_started_as("play", program_invocation_short_name);
  for (const auto& line : prepared.lines) std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
  if (prepared.empty) {
    std::fprintf(stderr, "%s: nothing to show\n", name.c_str());
    return 1;
  }
  return hosts::run_on_display(machine, play::program);
}
