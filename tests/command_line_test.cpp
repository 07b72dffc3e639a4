// The programs' command lines, answered by the host before the PC starts: they once ignored every
// argument ("viewer --help" started the viewer).
#include "hosts/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CommandLine, HelpAndVersionAnsweredAnythingElseRefusedInOneLineForEveryProgram) {
  const fs::path out = fs::temp_directory_path() / ("command_line_out_" + std::to_string(::getpid()));
  const fs::path err = fs::temp_directory_path() / ("command_line_err_" + std::to_string(::getpid()));
  struct Program {
    const char* name;
    const char* path;
  };
  const Program programs[] = {
      {"viewer", PRESENTER_VIEWER}, {"intro", PRESENTER_INTRO}, {"advert", PRESENTER_ADVERT}};
  struct Case {
    const char* arguments;
    int status;
    std::string out;  // what standard output starts with
    std::string err;  // what standard error is, the program's name before it
  };
  const Case cases[] = {
      {"--help", 0, "usage: NAME [--help] [--version]\n", ""},
      {"-h", 0, "usage: NAME [--help] [--version]\n", ""},
      {"--version", 0, "NAME 0.9.0 (", ""},
      {"--verbose", 2, "", ": takes no option --verbose (NAME --help says what it does)\n"},
      {"piece.ans", 2, "", ": takes no argument piece.ans (NAME --help says what it does)\n"},
      {"--help --version", 2, "", ": takes no option --help (NAME --help says what it does)\n"},
  };
  const auto named = [](std::string s, const std::string& name) {
    for (std::size_t at; (at = s.find("NAME")) != std::string::npos;) s.replace(at, 4, name);
    return s;
  };
  for (const Program& p : programs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p.name) + " " + c.arguments);
      const std::string command = std::string("'") + p.path + "' " + c.arguments + " < /dev/null > '" +
                                  out.string() + "' 2> '" + err.string() + "'";
      const int status = std::system(command.c_str());
      EXPECT_EQ(WEXITSTATUS(status), c.status);
      EXPECT_TRUE(file_text(out).starts_with(named(c.out, p.name))) << file_text(out);
      EXPECT_EQ(file_text(err), c.err.empty() ? "" : p.name + named(c.err, p.name));
    }
  }
  fs::remove(out);
  fs::remove(err);
}

}  // namespace
