// A file the render tool writes: made beside its target under a temporary name and renamed over the
// target only once complete, so that a failed write (a full disk), a crash or an ending signal leaves the
// old file or none, never half of one. SIGTERM, SIGINT, SIGHUP and SIGXFSZ (a file size limit) while it
// is open remove the temporary file before the signal ends the process as it would have.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace render_tool {

class AtomicFile {
 public:
  // Throws std::runtime_error naming the target when the temporary file cannot be made.
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();  // without commit(): the temporary file is removed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // The temporary file's descriptor, open for writing.
  int fd() const { return fd_; }
  // Writes all of `bytes`; throws naming the target and the error.
  void write(std::span<const std::uint8_t> bytes, const std::string& what);
  // Closes the file and puts it in the target's place; throws naming the target when it cannot.
  void commit(const std::string& what);

 private:
  [[noreturn]] void fail(const std::string& what, int error) const;

  std::filesystem::path target_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace render_tool
