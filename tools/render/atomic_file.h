// A file the render tool writes. A regular file (or one a link names) is made beside its target under a
// temporary name and renamed over the target only once complete, so that a failed write (a full disk), a
// crash or an ending signal leaves the old file or none, never half of one; a link to it is kept and the
// file it names replaced in that file's own folder. SIGTERM, SIGINT, SIGHUP and SIGXFSZ (a file size
// limit) while it is open remove the temporary file before the signal ends the process as it would have.
//
// A target that exists and is not a regular file (a device, a FIFO, a link to one, /dev/stdout) is opened
// and written in place, as a copy to it would be: renamed over, it would be replaced by a regular file and
// whoever reads it would get nothing. "-" is standard output. A link that names nothing is refused rather
// than followed to make a file wherever it points.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace render_tool {

// The name the tool gives standard output as a target.
inline constexpr std::string_view standard_output_name = "-";

class AtomicFile {
 public:
  // Throws std::runtime_error naming the target when it cannot be opened or the temporary file made.
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();  // without commit(): the temporary file is removed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // The descriptor written to, open for writing: the temporary file's, or the target's own.
  int fd() const { return fd_; }
  // Writes all of `bytes`; throws naming the target and the error.
  void write(std::span<const std::uint8_t> bytes, const std::string& what);
  // Closes the file and puts it in the target's place; throws naming the target when it cannot.
  void commit(const std::string& what);

 private:
  [[noreturn]] void fail(const std::string& what, int error) const;
  [[noreturn]] void fail(const std::string& what, const std::string& why) const;
  void open_in_place();
  void open_beside(const std::filesystem::path& file);

  std::filesystem::path target_;
  std::string replaced_;   // the regular file renamed over, or empty when written in place
  std::string temporary_;  // beside replaced_
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace render_tool
