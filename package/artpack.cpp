// The artpack command: what its command line asks (command.h), then the subcommand's program started in
// its place from the package's folder of programs, so that the program's status and signals are the
// command's.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "package/command.h"

namespace {

// The package's folder of programs, found from where this command is, never on the PATH, which holds
// other packages' commands of the same names: PRESENTER_PROGRAMS_FROM_BIN from the command's own
// folder, as it is installed and as the build tree mirrors it.
std::filesystem::path programs_folder(std::error_code& error) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / PRESENTER_PROGRAMS_FROM_BIN).lexically_normal();
}

int start(const artpack::Decision& d) {
  std::error_code error;
  const std::filesystem::path folder = programs_folder(error);
  if (error) {
    std::fprintf(stderr, "artpack: cannot tell where it is installed (/proc/self/exe: %s)\n",
                 error.message().c_str());
    return 127;
  }
  const std::filesystem::path program = folder / d.program;
  // Started as "artpack NAME", the name its help, its refusals and its messages give.
  std::string started_as = "artpack " + d.program;
  std::vector<std::string> arguments = d.arguments;
  std::vector<char*> argv{started_as.data()};
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (d.window) ::setenv("ARTPACK_DISPLAY", "window", 1);
  ::execv(program.c_str(), argv.data());
  const int failed = errno;
  if (failed == ENOENT) {
    std::fprintf(stderr, "artpack: %s is not installed (no %s)\n", d.program.c_str(), program.c_str());
    return 127;
  }
  std::fprintf(stderr, "artpack: cannot start %s: %s\n", program.c_str(), std::strerror(failed));
  return 126;
}

}  // namespace

int main(int argc, char** argv) {
  const artpack::Decision d = artpack::decide(
      std::span<const char* const>(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0),
      PRESENTER_VERSION_TEXT);
  switch (d.kind) {
    case artpack::Decision::Kind::print:
      std::fputs(d.text.c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case artpack::Decision::Kind::refuse:
      std::fputs(d.text.c_str(), stderr);
      return artpack::usage_status;
    case artpack::Decision::Kind::run:
      break;
  }
  return start(d);
}
