#include "hosts/terminal/output.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "hosts/terminal/signals.h"

namespace hosts::terminal {

void Output::note_written() {
  if (bytes_.empty()) frame_inside_ = frame_done_ = 0;
  signal_flags.frame_open = at_ >= frame_inside_ && at_ < frame_done_;
}

void Output::drop() {
  bytes_.clear();
  at_ = 0;
  note_written();
}

void Output::flush() {
  while (at_ < bytes_.size()) {
    // A stop while the write is under way may cut the frame anywhere in it.
    if (at_ < frame_done_) signal_flags.frame_open = 1;
    const ssize_t n = ::write(fd_, bytes_.data() + at_, bytes_.size() - at_);
    if (n > 0) {
      at_ += static_cast<std::size_t>(n);
      note_written();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      note_written();
      return;
    }
    at_ = bytes_.size();  // the terminal is gone: nothing will take these bytes
    gone_ = true;
  }
  drop();
}

void Output::drain(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!gone_ && !bytes_.empty() && std::chrono::steady_clock::now() < until) {
    flush();
    if (bytes_.empty()) break;
    pollfd p{fd_, POLLOUT, 0};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
  }
}

}  // namespace hosts::terminal
