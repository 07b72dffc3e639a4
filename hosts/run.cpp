#include "hosts/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "common/platform.h"
#include "hosts/choose_display.h"
#include "hosts/headless.h"
#include "hosts/terminal/host.h"
#include "hosts/window/host.h"
#include "pc/machine.h"

namespace hosts {

namespace {
void write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to write: the bytes are lost, as DOS would lose them
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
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
  return ending_signal == 0 && status != pc::break_status && status != pc::end_of_input_status;
}

// Restored: now end as the signal meant, so that whoever sent it sees it.
void raise_again(int ending_signal) {
  if (ending_signal == 0) return;
  std::signal(ending_signal, SIG_DFL);
  std::raise(ending_signal);
}

int run_in_terminal(pc::Machine& machine, void (*entry)(), std::unique_ptr<terminal::Tty> tty) {
  using terminal::TerminalHost;
  int status = 0;
  int ending_signal = 0;
  {
    TerminalHost host(std::move(tty), ::isatty(STDIN_FILENO) ? TerminalHost::KeySource::terminal
                                                             : TerminalHost::KeySource::standard_input);
    machine.attach(&host);
    status = common::run_program(machine, entry);
    machine.attach(nullptr);
    ending_signal = host.ending_signal();
    host.leave(ended_by_itself(status, ending_signal) ? &machine : nullptr);
  }
  raise_again(ending_signal);
  return status;
}

int run_in_window(pc::Machine& machine, void (*entry)()) {
  int status = 0;
  int ending_signal = 0;
  {
    std::unique_ptr<window::Screen> screen;
    try {
      screen = std::make_unique<window::Screen>(window::Screen::Options{program_invocation_short_name});
    } catch (const window::ScreenUnavailable& e) {
      std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, e.what());
      return display_refused_status;
    }
    window::WindowHost host(std::move(screen));
    machine.attach(&host);
    status = common::run_program(machine, entry);
    machine.attach(nullptr);
    ending_signal = host.ending_signal();
  }
  if (ended_by_itself(status, ending_signal)) terminal::print_final_screen(machine);
  raise_again(ending_signal);
  return status;
}
}  // namespace

int run_main(void (*entry)()) {
  pc::Machine machine;
  auto tty = terminal::Tty::open();
  const DisplayChoice choice = choose_display({.asked = std::getenv(display_variable),
                                               .terminal = tty != nullptr,
                                               .graphical = set("DISPLAY") || set("WAYLAND_DISPLAY"),
                                               .keys_scripted = keys_scripted()});
  if (!choice.refusal.empty()) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, choice.refusal.c_str());
    return display_refused_status;
  }
  if (choice.kind == DisplayKind::window) {
    tty.reset();
    return run_in_window(machine, entry);
  }
  if (!::isatty(STDOUT_FILENO)) {
    machine.redirect_stdout([](std::span<const std::uint8_t> bytes) { write_all(STDOUT_FILENO, bytes); });
  }
  if (choice.kind == DisplayKind::terminal) return run_in_terminal(machine, entry, std::move(tty));
  FdKeySource keys(STDIN_FILENO);
  HeadlessHost host(keys);
  machine.attach(&host);
  return common::run_program(machine, entry);
}

}  // namespace hosts
