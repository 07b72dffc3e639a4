// The command lines of every program and of the artpack command, answered before the PC starts: the
// programs once ignored every argument ("viewer --help" started the viewer).
#include "hosts/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "package/command.h"

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
  std::string command;  // the program and its arguments, as a shell reads them
  int status;
  std::string out;  // what standard output starts with
  std::string err;  // what standard error is
};

// A program the host starts answers the same whether started as itself or by the artpack command, by
// the name it was started as.
void add_host_program_cases(std::vector<Case>& cases, const std::string& path, const std::string& name) {
  const std::string refusal = " (" + name + " --help says what it does)\n";
  const std::vector<Case> rows = {
      {path + " --help", 0, "usage: " + name + " [--help] [--version] [--no-sound]\n", ""},
      {path + " -h", 0, "usage: " + name + " [--help] [--version] [--no-sound]\n", ""},
      {path + " --version", 0, name + " 0.9.0 (", ""},
      {path + " --bogus", 2, "", name + ": takes no option --bogus" + refusal},
      {path + " piece.ans", 2, "", name + ": takes no argument piece.ans" + refusal},
      {path + " --help --version", 2, "", name + ": takes no option --help" + refusal},
      {path + " --no-sound --help", 0, "usage: " + name + " [--help] [--version] [--no-sound]\n", ""},
      {path + " --no-sound --bogus", 2, "", name + ": takes no option --bogus" + refusal},
  };
  cases.insert(cases.end(), rows.begin(), rows.end());
}

TEST(CommandLine, HelpAndVersionAnsweredAnythingElseRefusedInOneLineForEveryProgram) {
  const fs::path out = fs::temp_directory_path() / ("command_line_out_" + std::to_string(::getpid()));
  const fs::path err = fs::temp_directory_path() / ("command_line_err_" + std::to_string(::getpid()));
  const std::string artpack = std::string("'") + PRESENTER_ARTPACK + "'";
  const std::string render = std::string("'") + PRESENTER_RENDER + "'";
  const std::string play = std::string("'") + PRESENTER_PLAY + "'";
  std::vector<Case> cases;
  add_host_program_cases(cases, std::string("'") + PRESENTER_VIEWER + "'", "viewer");
  add_host_program_cases(cases, std::string("'") + PRESENTER_INTRO + "'", "intro");
  add_host_program_cases(cases, std::string("'") + PRESENTER_ADVERT + "'", "advert");
  for (const char* program : {"viewer", "intro", "advert"}) {
    add_host_program_cases(cases, artpack + " " + program, std::string("artpack ") + program);
  }
  const std::string artpack_refusal = " (artpack --help says what it does)\n";
  const std::string render_refusal = " (render --help says how it is used)\n";
  const std::vector<Case> rows = {
      {artpack + " --help", 0, "usage: artpack COMMAND [ARGUMENT...]\n", ""},
      {artpack + " -h", 0, "usage: artpack COMMAND [ARGUMENT...]\n", ""},
      {artpack + " help", 0, "usage: artpack COMMAND [ARGUMENT...]\n", ""},
      {artpack + " --version", 0, "artpack 0.9.0 (", ""},
      {artpack, 2, "", "artpack: needs a command" + artpack_refusal},
      {artpack + " --bogus", 2, "", "artpack: no option --bogus" + artpack_refusal},
      {artpack + " piece.ans", 2, "", "artpack: no command piece.ans" + artpack_refusal},
      {artpack + " help piece.ans", 2, "", "artpack: no command piece.ans" + artpack_refusal},
      {artpack + " --version --help", 2, "", "artpack: --version takes nothing after it" + artpack_refusal},
      {artpack + " help viewer", 0, "usage: artpack viewer [--help] [--version] [--no-sound]\n", ""},
      {artpack + " help render", 0, "usage: artpack render FILE --out PICTURE.png", ""},
      {render + " --help", 0, "usage: render FILE --out PICTURE.png", ""},
      {render + " --version", 0, "render 0.9.0 (", ""},
      {render + " --bogus", 2, "", "render: unknown option --bogus" + render_refusal},
      {render + " --version piece.ans", 2, "", "render: unknown option --version" + render_refusal},
      {artpack + " render --version", 0, "artpack render 0.9.0 (", ""},
      {artpack + " render --bogus", 2, "",
       "artpack render: unknown option --bogus (artpack render --help says how it is used)\n"},
      {play + " --help", 0, "usage: play [--help] [--version] [--no-sound] [--baud N] [--dos] PATH...\n", ""},
      {play + " --version", 0, "play 0.9.0 (", ""},
      {play + " --bogus", 2, "", "play: takes no option --bogus (play --help says what it takes)\n"},
      {artpack + " help play", 0,
       "usage: artpack play [--help] [--version] [--no-sound] [--baud N] [--dos] PATH...\n", ""},
      {artpack + " play --version", 0, "artpack play 0.9.0 (", ""},
      {artpack + " play --bogus", 2, "",
       "artpack play: takes no option --bogus (artpack play --help says what it takes)\n"},
  };
  cases.insert(cases.end(), rows.begin(), rows.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string command = c.command + " < /dev/null > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_TRUE(file_text(out).starts_with(c.out)) << file_text(out);
    EXPECT_EQ(file_text(err), c.err);
  }
  fs::remove(out);
  fs::remove(err);
}

// What the artpack command makes of its command line: the help and version itself, a subcommand's
// program with the rest of the line, anything else refused.
TEST(ArtpackCommand, DecidesBetweenItsOwnAnswersAProgramAndARefusal) {
  using Kind = artpack::Decision::Kind;
  struct Row {
    std::vector<const char*> arguments;
    Kind kind;
    std::string program;
    std::vector<std::string> program_arguments;
    std::string text;  // what the text starts with
  };
  const Row rows[] = {
      {{}, Kind::refuse, "", {}, "artpack: needs a command"},
      {{"--help"}, Kind::print, "", {}, "usage: artpack COMMAND"},
      {{"help"}, Kind::print, "", {}, "usage: artpack COMMAND"},
      {{"--version"}, Kind::print, "", {}, "artpack 1.2.3 (abc)\n"},
      {{"help", "play"}, Kind::run, "play", {"--help"}, ""},
      {{"help", "play", "viewer"}, Kind::refuse, "", {}, "artpack: help takes one command"},
      {{"--help", "play"}, Kind::refuse, "", {}, "artpack: --help takes nothing after it"},
      {{"help", "--baud"}, Kind::refuse, "", {}, "artpack: no option --baud"},
      {{"play", "--baud", "2400", "a b.ans"}, Kind::run, "play", {"--baud", "2400", "a b.ans"}, ""},
      {{"render", "--help"}, Kind::run, "render", {"--help"}, ""},
      {{"viewer"}, Kind::run, "viewer", {}, ""},
      {{"Viewer"}, Kind::refuse, "", {}, "artpack: no command Viewer"},
      {{"--baud", "2400", "play"}, Kind::refuse, "", {}, "artpack: no option --baud"},
      {{"--window", "play", "a.ans"}, Kind::run, "play", {"a.ans"}, ""},
      {{"--window"}, Kind::refuse, "", {}, "artpack: --window needs a command"},
      {{"--window", "--version"}, Kind::refuse, "", {}, "artpack: --window runs a command"},
      {{"--window", "bogus"}, Kind::refuse, "", {}, "artpack: no command bogus"},
  };
  for (const Row& r : rows) {
    std::string line;
    for (const char* a : r.arguments) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const artpack::Decision d = artpack::decide(r.arguments, "1.2.3 (abc)");
    EXPECT_EQ(d.kind, r.kind);
    EXPECT_EQ(d.program, r.program);
    EXPECT_EQ(d.arguments, r.program_arguments);
    EXPECT_TRUE(d.text.starts_with(r.text)) << d.text;
    EXPECT_EQ(d.window, r.arguments.size() > 0 && std::string_view(r.arguments[0]) == "--window" &&
                            d.kind == Kind::run);
  }
  // Every command the help lists is one the command starts.
  const std::string help = artpack::decide(std::vector<const char*>{"--help"}, "").text;
  for (const artpack::Subcommand& c : artpack::subcommands) {
    EXPECT_NE(help.find("\n  " + std::string(c.name) + " "), std::string::npos) << c.name;
    const artpack::Decision d = artpack::decide(std::vector<const char*>{c.name.data()}, "");
    EXPECT_EQ(d.kind, Kind::run) << c.name;
  }
}

}  // namespace
