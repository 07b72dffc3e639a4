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

namespace {
// Where a byte stream to the terminal stands: between sequences and characters, or inside one.
enum class Within { ground, escape, control_sequence, string, string_escape, character };

struct Scan {
  Within within = Within::ground;
  int continuation = 0;  // bytes still to come of a UTF-8 character

  void step(unsigned char b) {
    switch (within) {
      case Within::ground:
        if (b == 0x1B) {
          within = Within::escape;
        } else if (b >= 0xC0) {
          within = Within::character;
          continuation = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        }
        break;
      case Within::escape:
        within = b == '[' ? Within::control_sequence
                 : std::string_view("P]_^X").find(static_cast<char>(b)) != std::string_view::npos
                     ? Within::string
                     : Within::ground;
        break;
      case Within::control_sequence:
        if (b >= 0x40 && b <= 0x7E) within = Within::ground;
        break;
      case Within::string:  // a picture or a title, ended by ST (ESC \) or BEL
        if (b == 0x1B) within = Within::string_escape;
        if (b == 0x07) within = Within::ground;
        break;
      case Within::string_escape:
        within = b == '\\' ? Within::ground : Within::string;
        break;
      case Within::character:
        if (--continuation == 0) within = Within::ground;
        break;
    }
  }
};
}  // namespace

bool Output::cut_frame(std::string_view close) {
  if (frame_done_ <= at_ || frame_done_ > bytes_.size()) return false;  // the terminal has taken it all
  std::size_t end = frame_begin_;
  if (at_ > frame_begin_) {
    Scan scan;
    for (std::size_t i = frame_begin_; i < at_; ++i) scan.step(static_cast<unsigned char>(bytes_[i]));
    end = at_;
    while (end < frame_done_ && scan.within != Within::ground)
      scan.step(static_cast<unsigned char>(bytes_[end++]));
  }
  const bool begun = at_ > frame_begin_;  // the scan above finishes a begin marker cut in two
  bytes_.replace(end, frame_done_ - end, begun ? close : std::string_view{});
  const bool cut = end < frame_done_;
  frame_done_ = frame_inside_ = frame_begin_ = 0;
  note_written();
  return cut;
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
