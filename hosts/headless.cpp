#include "hosts/headless.h"

#include <unistd.h>

#include <cerrno>

#include "hosts/key_table.h"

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
  KeyCodeReader codes;
  while (const auto code = keys.next()) {
    if (const auto key = codes.take(*code)) {
      buffer.push(*key);
      return true;
    }
  }
  return false;
}

void HeadlessHost::await_key(pc::Machine& machine) {
  if (observer_) observer_(machine);
  if (!feed_one_key(keys_, machine.keyboard())) throw pc::ProgramEnd{pc::end_of_input_status};
}

}  // namespace hosts
