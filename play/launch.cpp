#include "play/launch.h"

#include <cerrno>
#include <string>

#include "art/format_names.h"
#include "hosts/drive/layout.h"
#include "play/play.h"

namespace play_host {

const hosts::ProgramUsage usage = {
    "play",
    "Shows art files (" ART_FORMAT_NAMES
    ") on the PC's screen: a list of\n"
    "the files, folders and archives named (ZIP, LHA, RAR, 7z, tar and the rest libarchive reads, shown\n"
    "as folders), each piece drawn as it arrives over a serial line at the speed asked for, then\n"
    "scrolled whole, with its SAUCE record. A single file named alone is shown at once.",
    "  Up, Down, PgUp, PgDn, Home, End    move the bar; a letter jumps to the next name it starts\n"
    "  Enter       go into a folder or show the file under the bar\n"
    "  Escape      up a folder; in the top folder, leave\n"
    "While a piece arrives:\n"
    "  Space       pause and go on\n"
    "  + -         a faster or slower line\n"
    "  any other   skip to the end\n"
    "Once it is drawn:\n"
    "  Up, Down, Left, Right    scroll a piece larger than the screen (where the view is shown)\n"
    "  PgUp, PgDn  a whole screen up or down; Home, End to the top and the bottom\n"
    "  Ctrl-Left, Ctrl-Right   a whole screen across; Ctrl-Home, Ctrl-End to the left and right edges\n"
    "  R           play the piece again from its start\n"
    "  + -         a faster or slower line for what arrives next, kept until the player ends\n"
    "  Tab         the SAUCE record; any key takes it away\n"
    "  N, P        the next or previous file of the folder\n"
    "  Escape      back to the list\n",
    "[--baud N] [--dos] PATH...",
    "Arguments:\n"
    "  PATH        a file, folder or archive to show; the player sees these and nothing else\n"
    "  --baud N    draw each piece as it arrives at N bits per second, 300 to 115200, ten bits a byte\n"
    "              as on a serial line; without it, at once, but for an animation (SAUCE says so, or\n"
    "              it draws the screen again and again), which arrives at 9600 bits a second\n"
    "  --dos       draw ANSI as the DOS driver drew it, not as the scene's editors and BBS terminals\n"
    "              did (a bare line feed keeps its column, strings are drawn, no scrolling regions)\n\n"};

Speed read_speed(std::string_view text) {
  if (const auto baud = play::read_baud(text)) return {*baud, {}};
  return {0, "--baud takes a speed from " + std::to_string(play::slowest_baud) + " to " +
                 std::to_string(play::fastest_baud) + " bits per second, not '" + std::string(text) + "'"};
}

namespace {
// "artpack play" when the package's command started it.
std::string started_as() {
  return hosts::name_started_as(usage.name, program_invocation_short_name);
}

ReadArguments refused(const std::string& why) {
  return {hosts::CommandLine::Kind::refused,
          {},
          started_as() + ": " + why + " (" + started_as() + " --help says what it takes)\n"};
}
}  // namespace

ReadArguments read_arguments(std::span<const char* const> arguments, std::string_view version) {
  ReadArguments read;
  bool options = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      hosts::ProgramUsage named = usage;
      const std::string name = started_as();
      named.name = name;
      return {hosts::CommandLine::Kind::help, {}, hosts::help_text(named)};
    } else if (options && a == "--version") {
      return {hosts::CommandLine::Kind::version, {}, started_as() + " " + std::string(version) + "\n"};
    } else if (options && (a == "--baud" || a.starts_with("--baud="))) {
      std::string_view value;
      if (a == "--baud") {
        if (i + 1 == arguments.size()) return refused("--baud needs a speed");
        value = arguments[++i];
      } else {
        value = a.substr(7);
      }
      const Speed speed = read_speed(value);
      if (!speed.refusal.empty()) return refused(speed.refusal);
      read.arguments.baud = speed.baud;
    } else if (options && a == hosts::no_sound_option) {
      read.arguments.no_sound = true;
    } else if (options && a == "--dos") {
      read.arguments.dos = true;
    } else if (options && a.size() > 1 && a.starts_with("-")) {
      return refused("takes no option " + std::string(a));
    } else {
      read.arguments.paths.emplace_back(std::string(a));
    }
  }
  if (read.arguments.paths.empty()) return refused("name the files, folders or archives to show");
  return read;
}

std::string command_tail(std::uint32_t baud, bool dos) {
  return play::command_tail_for(baud, dos);
}

Prepared prepare(const Arguments& arguments, const hosts::DriveCaps& caps) {
  hosts::LaidOutDrive laid = hosts::lay_out_drive(arguments.paths, caps);
  Prepared prepared;
  prepared.empty = laid.drive->list({}).empty();
  prepared.drive = std::move(laid.drive);
  prepared.command_tail = command_tail(arguments.baud, arguments.dos);
  prepared.lines = std::move(laid.lines);
  return prepared;
}

}  // namespace play_host
