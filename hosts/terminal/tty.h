// The controlling terminal, opened as /dev/tty so that it is the screen whatever the standard streams
// are. Its modes as found come back when it is restored or destroyed.
#pragma once

#include <termios.h>

#include <memory>

#include "hosts/terminal/display.h"

namespace hosts::terminal {

class Tty {
 public:
  // Nothing when the process has no controlling terminal.
  static std::unique_ptr<Tty> open();
  // Another terminal device, such as the far end of a pseudo-terminal in a test; `fd` is duplicated.
  static std::unique_ptr<Tty> adopt(int fd);
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  int fd() const { return fd_; }
  const termios& modes_found() const { return found_; }
  void make_raw();
  void restore();
  Geometry geometry() const;

 private:
  Tty(int fd, const termios& found) : fd_(fd), found_(found) {}

  int fd_ = -1;
  termios found_{};
  bool raw_ = false;
};

}  // namespace hosts::terminal
