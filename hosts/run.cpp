#include "hosts/run.h"

#include <unistd.h>

#include <cerrno>
#include <span>

#include "common/platform.h"
#include "hosts/headless.h"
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
}  // namespace

int run_main(void (*entry)()) {
  pc::Machine machine;
  if (!::isatty(STDOUT_FILENO)) {
    machine.redirect_stdout([](std::span<const std::uint8_t> bytes) { write_all(STDOUT_FILENO, bytes); });
  }
  FdKeySource keys(STDIN_FILENO);
  HeadlessHost host(keys);
  machine.attach(&host);
  return common::run_program(machine, entry);
}

}  // namespace hosts
