#include "hosts/headless.h"

#include <unistd.h>

#include <cerrno>

namespace hosts {

std::optional<std::uint8_t> FdKeySource::next() {
  for (;;) {
    std::uint8_t b = 0;
    const ssize_t n = ::read(fd_, &b, 1);
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    return std::nullopt;  // end of input, or an error that ends it
  }
}

std::optional<std::uint8_t> BytesKeySource::next() {
  if (at_ >= bytes_.size()) return std::nullopt;
  return static_cast<std::uint8_t>(bytes_[at_++]);
}

bool feed_one_key(KeySource& keys, pc::KeyboardBuffer& buffer) {
  const auto code = keys.next();
  if (!code) return false;
  if (*code != 0) {
    buffer.push(pc::plain_key(*code));
    return true;
  }
  const auto scan = keys.next();
  if (!scan) return false;
  buffer.push(pc::extended_key(*scan));
  return true;
}

void HeadlessHost::await_key(pc::Machine& machine) {
  if (observer_) observer_(machine);
  if (!feed_one_key(keys_, machine.keyboard())) throw pc::ProgramEnd{pc::end_of_input_status};
}

}  // namespace hosts
