// Standard error sent nowhere for as long as it lives: the display and sound libraries SDL loads say
// why they cannot connect on standard error themselves, in their own words, where the program's one line
// says it (or, for sound, where silence does).
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace hosts {

class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace hosts
