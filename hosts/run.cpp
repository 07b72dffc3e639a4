#include "hosts/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "common/platform.h"
#include "hosts/choose_display.h"
#include "hosts/headless.h"
#include "hosts/sdl_sound.h"
#include "hosts/terminal/host.h"
#include "hosts/terminal/terminfo.h"
#include "hosts/window/host.h"
#include "pc/machine.h"

namespace hosts {

namespace {
// Standard output when it is not a terminal. A closed pipe ends the program as SIGPIPE would, and any
// other failed write with a line naming the error and status 1, as command-line programs do: once the
// display is given back, not in the middle of it.
class StandardOutput {
 public:
  void write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = n < 0 ? errno : EIO;
        throw pc::ProgramEnd{failed_ == EPIPE ? 128 + SIGPIPE : 1};
      }
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
  }
  // After the run: the status to end with, ending by SIGPIPE where the pipe was closed.
  int finish(int status) const {
    if (failed_ == EPIPE) {
      std::signal(SIGPIPE, SIG_DFL);
      std::raise(SIGPIPE);
    } else if (failed_ != 0) {
      std::fprintf(stderr, "%s: standard output: %s\n", program_invocation_short_name,
                   std::strerror(failed_));
    }
    return status;
  }

 private:
  int failed_ = 0;
};

// The terminal can show the screen unless its type says it cannot: TERM=dumb, or an entry with no way
// to put the cursor where a cell goes. An unknown type is given the benefit of the doubt.
bool terminal_can_show_screen(const char* term) {
  if (term == nullptr || *term == '\0') return true;
  if (std::string_view(term) == "dumb") return false;
  const terminal::TermInfo info = terminal::look_up_terminfo(term);
  return !info.found || info.cursor_addressing;
}

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// Standard input carries keys for a scripted run: a pipe or a file, not a terminal or /dev/null.
bool keys_scripted() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode) || S_ISSOCK(st.st_mode);
}

// Only a program that ended by itself leaves its last screen to be read, as on the PC.
bool ended_by_itself(int status, int ending_signal) {
  return ending_signal == 0 && status != pc::break_status && status != pc::end_of_input_status &&
         status < 128;
}

// Restored: now end as the signal meant, so that whoever sent it sees it.
void raise_again(int ending_signal) {
  if (ending_signal == 0) return;
  std::signal(ending_signal, SIG_DFL);
  std::raise(ending_signal);
}

// The speaker's sound where it is wanted, or none. Made after the host and so gone before it: the
// window's host closes SDL as it goes.
std::unique_ptr<SdlSound> sound_for(PacedHost& host, bool wanted) {
  if (!wanted) return nullptr;
  auto sound = std::make_unique<SdlSound>();
  host.hear(sound.get());
  return sound;
}

int run_in_terminal(pc::Machine& machine, void (*entry)(), std::unique_ptr<terminal::Tty> tty, bool sound,
                    const std::function<void(pc::Machine&, ChosenDisplay)>& chosen) {
  using terminal::TerminalHost;
  int status = 0;
  int ending_signal = 0;
  {
    TerminalHost host(std::move(tty), ::isatty(STDIN_FILENO) ? TerminalHost::KeySource::terminal
                                                             : TerminalHost::KeySource::standard_input);
    if (chosen)
      chosen(machine, {DisplayKind::terminal, host.capabilities().images != terminal::ImageForm::symbols});
    machine.attach(&host);
    {
      const auto heard = sound_for(host, sound);
      status = common::run_program(machine, entry);
      host.hear(nullptr);
    }
    machine.attach(nullptr);
    ending_signal = host.ending_signal();
    host.leave(ended_by_itself(status, ending_signal) ? &machine : nullptr);
  }
  raise_again(ending_signal);
  return status;
}

// The window's title names the package and the program, as a desktop's task bar shows it: "artpack
// viewer", however the program was started.
std::string window_title() {
  const std::string_view started_as = program_invocation_short_name;
  const std::string_view package = PRESENTER_PACKAGE " ";
  return started_as.starts_with(package) ? std::string(started_as)
                                         : std::string(package) + std::string(started_as);
}

int run_in_window(pc::Machine& machine, void (*entry)(), bool sound) {
  int status = 0;
  int ending_signal = 0;
  {
    std::unique_ptr<window::Screen> screen;
    try {
      screen = std::make_unique<window::Screen>(window::Screen::Options{window_title()});
    } catch (const window::ScreenUnavailable& e) {
      std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, e.what());
      return display_refused_status;
    }
    window::WindowHost host(std::move(screen));
    machine.attach(&host);
    {
      const auto heard = sound_for(host, sound);
      status = common::run_program(machine, entry);
      host.hear(nullptr);
    }
    machine.attach(nullptr);
    ending_signal = host.ending_signal();
  }
  if (ended_by_itself(status, ending_signal)) terminal::print_final_screen(machine);
  raise_again(ending_signal);
  return status;
}
}  // namespace

int run_main(void (*entry)(), int argc, char** argv, const ProgramUsage& usage) {
  // "artpack viewer" when the package's command started it, which its help and refusals then name.
  const std::string name = name_started_as(usage.name, program_invocation_short_name);
  ProgramUsage started_as = usage;
  started_as.name = name;
  const CommandLine line = read_command_line(
      std::span<const char* const>(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0), started_as,
      package_version());
  if (const auto status = answer(line.kind, line.text)) return *status;
  pc::Machine machine;
  return run_on_display(machine, entry, line.no_sound);
}

std::string_view package_version() {
  return PRESENTER_VERSION_TEXT;
}

int run_on_display(pc::Machine& machine, void (*entry)(), bool no_sound,
                   const std::function<void(pc::Machine&, ChosenDisplay)>& chosen) {
  const bool sound = sound_wanted(no_sound, std::getenv(sound_variable));
  auto tty = terminal::Tty::open();
  const DisplayChoice choice = choose_display({.asked = std::getenv(display_variable),
                                               .terminal = tty != nullptr,
                                               .graphical = set("DISPLAY") || set("WAYLAND_DISPLAY"),
                                               .keys_scripted = keys_scripted()});
  if (!choice.refusal.empty()) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, choice.refusal.c_str());
    return display_refused_status;
  }
  // The terminal is told once its host knows what it shows; the others now.
  if (chosen && choice.kind != DisplayKind::terminal)
    chosen(machine, {choice.kind, choice.kind == DisplayKind::window});
  if (choice.kind == DisplayKind::window) {
    tty.reset();
    return run_in_window(machine, entry, sound);
  }
  if (choice.kind == DisplayKind::terminal && !terminal_can_show_screen(std::getenv("TERM"))) {
    std::fprintf(stderr,
                 "%s: this terminal (TERM=%s) cannot show the screen; run it in one that can, or choose "
                 "another display with %s=window or %s=none\n",
                 program_invocation_short_name, std::getenv("TERM"), display_variable, display_variable);
    return 1;
  }
  StandardOutput standard_output;
  if (!::isatty(STDOUT_FILENO)) {
    // Written here, not killed by SIGPIPE in the middle of a write, so that a terminal is given back
    // first; finish() then ends as SIGPIPE would.
    std::signal(SIGPIPE, SIG_IGN);
    machine.redirect_stdout([&](std::span<const std::uint8_t> bytes) { standard_output.write(bytes); });
  }
  if (choice.kind == DisplayKind::terminal) {
    return standard_output.finish(run_in_terminal(machine, entry, std::move(tty), sound, chosen));
  }
  FdKeySource keys(STDIN_FILENO);
  HeadlessHost host(keys);
  machine.attach(&host);
  return standard_output.finish(common::run_program(machine, entry));
}

}  // namespace hosts
