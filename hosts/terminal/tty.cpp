/*
 * Holds one open terminal descriptor with the modes it had when opened, switches it to raw input,
 * puts those modes back, and measures its cells.
 */
#include "hosts/terminal/tty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace hosts::terminal {

std::unique_ptr<Tty> Tty::open() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  termios found{};
  if (!::isatty(fd) || ::tcgetattr(fd, &found) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<Tty>(new Tty(fd, found));
}

std::unique_ptr<Tty> Tty::adopt(int fd) {
  // The copy is this object's own to close; the caller still owns `fd`.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  termios found{};
  if (own < 0) return nullptr;
  if (!::isatty(own) || ::tcgetattr(own, &found) != 0) {
    ::close(own);
    return nullptr;
  }
  return std::unique_ptr<Tty>(new Tty(own, found));
}

Tty::~Tty() {
  restore();
  ::close(fd_);
}

void Tty::make_raw() {
  termios raw = found_;
  ::cfmakeraw(&raw);
  // A read waits for at least one byte, with no timer to end it early.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd_, TCSAFLUSH, &raw);
  raw_ = true;
}

void Tty::restore() {
  // After an explicit restore the destructor's call does nothing, so later input is not flushed.
  if (!raw_) return;
  // Flushing input drops answers to the queries that came too late, which the shell would show.
  ::tcsetattr(fd_, TCSAFLUSH, &found_);
  raw_ = false;
}

Geometry Tty::geometry() const {
  Geometry g;
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    g.columns = ws.ws_col;
    g.rows = ws.ws_row;
    // 800 pixels over 80 columns give cells 10 wide; where pixels are reported as 0, Geometry's
    // own defaults stay.
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      g.cell_width = ws.ws_xpixel / ws.ws_col;
      g.cell_height = ws.ws_ypixel / ws.ws_row;
    }
  }
  return g;
}

}  // namespace hosts::terminal
