// The PC's one drive: a read-only tree of folders and files that the host lays out and the machine is
// given. The machine resolves the program's paths itself (separators, "..", names without regard to
// case) and asks the drive only by the exact names of a folder's entries, so a drive never sees a path
// it did not list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct DriveEntry {
  std::string name;  // as the host has it: long, any case, never "." or ".."
  bool folder = false;
  std::uint64_t size = 0;  // bytes of a file; 0 for a folder
};

// A file's bytes, open for reading anywhere in it.
class FileReader {
 public:
  virtual ~FileReader() = default;
  virtual std::uint64_t size() const = 0;
  // Up to into.size() bytes from `offset`; fewer at the end, none past it or where the host fails.
  virtual std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
};

// A path on the drive: the exact names of the entries from the root down.
using DrivePath = std::span<const std::string>;

class Drive {
 public:
  virtual ~Drive() = default;
  // The entries of the folder at `folder` (the root for an empty path), in the order shown; empty when
  // there is no such folder.
  virtual std::vector<DriveEntry> list(DrivePath folder) const = 0;
  // The entry at `index` of the folder at `folder`, in the order list() gives, or nothing past its last
  // entry or where there is no such folder: what find next walks, one entry at a time.
  virtual std::optional<DriveEntry> entry(DrivePath folder, std::size_t index) const = 0;
  // The entry of the folder at `folder` that DOS names `name` (without regard to case), or nothing.
  virtual std::optional<DriveEntry> entry_named(DrivePath folder, std::string_view name) const = 0;
  // The file at `file` open for reading, or null when there is no such file or it can no longer be read.
  virtual std::unique_ptr<FileReader> open(DrivePath file) const = 0;
};

// A drive with nothing on it, the machine's until a host mounts one.
class EmptyDrive final : public Drive {
 public:
  std::vector<DriveEntry> list(DrivePath) const override { return {}; }
  std::optional<DriveEntry> entry(DrivePath, std::size_t) const override { return std::nullopt; }
  std::optional<DriveEntry> entry_named(DrivePath, std::string_view) const override { return std::nullopt; }
  std::unique_ptr<FileReader> open(DrivePath) const override { return nullptr; }
};

}  // namespace pc
