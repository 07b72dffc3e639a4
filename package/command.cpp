#include "package/command.h"

#include <algorithm>

namespace artpack {

namespace {

std::string help() {
  std::string s =
      "usage: artpack COMMAND [ARGUMENT...]\n"
      "       artpack --window COMMAND [ARGUMENT...]\n"
      "       artpack help COMMAND\n"
      "       artpack --help | --version\n\n"
      "ANSI art on an emulated DOS PC with a VGA, shown in the terminal, in a window or not at all.\n\n"
      "Commands:\n";
  for (const Subcommand& c : subcommands) {
    s += "  " + std::string(c.name) + std::string(8 - std::min<std::size_t>(c.name.size(), 7), ' ') +
         std::string(c.summary) + "\n";
  }
  s += "\n'artpack help COMMAND' (or 'artpack COMMAND --help') says what a command takes and its keys.\n"
       "ARTPACK_DISPLAY=terminal, window or none chooses where the programs show their screen;\n"
       "--window before the command is ARTPACK_DISPLAY=window (what the desktop's menu starts).\n";
  return s;
}

bool known(std::string_view name) {
  return std::any_of(std::begin(subcommands), std::end(subcommands),
                     [&](const Subcommand& c) { return c.name == name; });
}

Decision refused(std::string_view why) {
  return {Decision::Kind::refuse,
          "artpack: " + std::string(why) + " (artpack --help says what it does)\n",
          {},
          {}};
}

Decision no_command(std::string_view name) {
  return refused(std::string(name.starts_with("-") ? "no option " : "no command ") + std::string(name));
}

}  // namespace

Decision decide(std::span<const char* const> arguments, std::string_view version) {
  if (arguments.empty()) return refused("needs a command");
  const std::string_view first = arguments[0];
  if (first == "--help" || first == "-h" || first == "help") {
    if (arguments.size() == 1) return {Decision::Kind::print, help(), {}, {}};
    if (first != "help") return refused("--help takes nothing after it");
    if (arguments.size() > 2) return refused("help takes one command");
    if (!known(arguments[1])) return no_command(arguments[1]);
    return {Decision::Kind::run, {}, std::string(arguments[1]), {"--help"}};
  }
  if (first == "--version") {
    if (arguments.size() > 1) return refused("--version takes nothing after it");
    return {Decision::Kind::print, "artpack " + std::string(version) + "\n", {}, {}};
  }
  if (first == "--window") {
    if (arguments.size() == 1) return refused("--window needs a command");
    Decision d = decide(arguments.subspan(1), version);
    if (d.kind != Decision::Kind::run)
      return d.kind == Decision::Kind::print ? refused("--window runs a command") : d;
    d.window = true;
    return d;
  }
  if (!known(first)) return no_command(first);
  return {Decision::Kind::run, {}, std::string(first), {arguments.begin() + 1, arguments.end()}, false};
}

}  // namespace artpack
