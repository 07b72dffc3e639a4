// The bytes on their way to the terminal: queued by the host, written as fast as the terminal takes
// them and never blocking the PC. A frame is queued only once the terminal has taken the last one, so
// while it lags frames are left out and the newest state goes once it drains.
//
// A frame is one synchronized update; the output keeps the flag that tells a signal handler whether the
// terminal may be inside one (a write cut off by a stop, a frame half taken) up to date.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace hosts::terminal {

class Output {
 public:
  explicit Output(int fd) : fd_(fd) {}

  bool empty() const { return bytes_.empty(); }
  // The terminal took nothing, and never will: its end is gone.
  bool gone() const { return gone_; }

  void append(std::string_view s) { bytes_ += s; }
  // Where a frame is built: `frame_of` appends one frame to the string it is given, which starts with
  // `begin_marker` when the frame is not empty.
  template <typename Build>
  void add_frame(std::size_t begin_marker, Build&& frame_of) {
    const std::size_t before = bytes_.size();
    frame_of(bytes_);
    if (bytes_.size() > before) {
      frame_begin_ = before;
      frame_inside_ = before + begin_marker;
      frame_done_ = bytes_.size();
    }
  }
  // Whatever is queued is forgotten (the rest of a frame cut off by a stop would land on the shell's
  // screen).
  void drop();

  // Gives up the rest of the queued frame that the terminal has not taken, all but what it needs to
  // finish the sequence or character it is in the middle of; `close` ends the synchronized update if
  // the terminal has begun it. What was queued after the frame stays. For the way out, when a terminal
  // that stopped reading may come back: a stale frame can go, the way out cannot. True when bytes were
  // given up, and so the terminal's pen and cursor are no longer the ones the frame would have left.
  bool cut_frame(std::string_view close);

  // Writes what the terminal takes now.
  void flush();
  // Writes what is queued, waiting at most `limit` for the terminal to take it.
  void drain(std::chrono::milliseconds limit);

 private:
  void note_written();

  int fd_ = -1;
  std::string bytes_;  // bytes the terminal has not taken yet
  std::size_t at_ = 0;
  // Where in bytes_ the queued frame's synchronized update is: from the end of its start to the end of
  // its end. A terminal that has taken bytes between the two is inside it.
  std::size_t frame_begin_ = 0;
  std::size_t frame_inside_ = 0;
  std::size_t frame_done_ = 0;
  bool gone_ = false;
};

}  // namespace hosts::terminal
