#include "tools/render/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "hosts/shown_name.h"

namespace render_tool {

namespace {

// The temporary file now being written, for the signal handler: the tool writes one file at a time.
std::array<char, 4096> pending_path{};
std::atomic<bool> pending{false};

extern "C" void remove_pending_and_end(int sig) {
  if (pending.load()) ::unlink(pending_path.data());
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void watch_ending_signals() {
  static const bool installed = [] {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ}) {
      // A signal the tool was started ignoring (nohup's SIGHUP, say) stays ignored.
      struct sigaction found {};
      if (::sigaction(sig, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = remove_pending_and_end;
      sigemptyset(&action.sa_mask);
      ::sigaction(sig, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

mode_t creation_mode() {
  // What open(..., 0666) would give: the process's umask applies, as to any file the tool writes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
  if (target_ == standard_output_name) {
    fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) fail("cannot write it", errno);
    return;
  }
  struct stat link {};
  if (::lstat(target_.c_str(), &link) != 0) {
    if (errno != ENOENT) fail("cannot write it", errno);
    open_beside(target_);  // a new file
    return;
  }
  struct stat named {};
  if (::stat(target_.c_str(), &named) != 0) {
    if (errno == ENOENT && S_ISLNK(link.st_mode))
      fail("cannot write it", "a link to a file that is not there");
    fail("cannot write it", errno);
  }
  if (!S_ISREG(named.st_mode)) {
    open_in_place();
  } else if (S_ISLNK(link.st_mode)) {
    // The file at the end of the links (through every folder link on the way), replaced where it is.
    char* const resolved = ::realpath(target_.c_str(), nullptr);
    if (resolved == nullptr) fail("cannot write it", errno);
    const std::filesystem::path file = resolved;
    std::free(resolved);
    open_beside(file);
  } else {
    open_beside(target_);
  }
}

void AtomicFile::open_in_place() {
  fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) fail("cannot write it", errno);
}

void AtomicFile::open_beside(const std::filesystem::path& file) {
  replaced_ = file.string();
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  temporary_ = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  if (temporary_.size() >= pending_path.size()) fail("cannot write it", ENAMETOOLONG);
  watch_ending_signals();
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) fail("cannot write it", errno);
  ::fchmod(fd_, creation_mode());
  std::memcpy(pending_path.data(), temporary_.c_str(), temporary_.size() + 1);
  pending.store(true);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) {
    pending.store(false);
    ::unlink(temporary_.c_str());
  }
}

void AtomicFile::fail(const std::string& what, int error) const {
  fail(what, std::strerror(error));
}

void AtomicFile::fail(const std::string& what, const std::string& why) const {
  throw std::runtime_error(hosts::shown_name(target_.string()) + ": " + what + ": " + why);
}

void AtomicFile::write(std::span<const std::uint8_t> bytes, const std::string& what) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(what, n < 0 ? errno : ENOSPC);
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

void AtomicFile::commit(const std::string& what) {
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) fail(what, errno);
  if (!temporary_.empty() && ::rename(temporary_.c_str(), replaced_.c_str()) != 0) fail(what, errno);
  committed_ = true;
  pending.store(false);
}

}  // namespace render_tool
