#include "hosts/run.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <span>

#include "common/platform.h"
#include "hosts/headless.h"
#include "hosts/terminal/host.h"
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
    // Only a program that ended by itself leaves its last screen to be read, as on the PC.
    const bool normal = ending_signal == 0 && status != pc::break_status && status != pc::end_of_input_status;
    host.leave(normal ? &machine : nullptr);
  }
  if (ending_signal != 0) {
    // Restored: now end as the signal meant, so that whoever sent it sees it.
    std::signal(ending_signal, SIG_DFL);
    std::raise(ending_signal);
  }
  return status;
}
}  // namespace

int run_main(void (*entry)()) {
  pc::Machine machine;
  if (!::isatty(STDOUT_FILENO)) {
    machine.redirect_stdout([](std::span<const std::uint8_t> bytes) { write_all(STDOUT_FILENO, bytes); });
  }
  if (auto tty = terminal::Tty::open()) return run_in_terminal(machine, entry, std::move(tty));
  FdKeySource keys(STDIN_FILENO);
  HeadlessHost host(keys);
  machine.attach(&host);
  return common::run_program(machine, entry);
}

}  // namespace hosts
