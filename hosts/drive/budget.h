// What laying out a drive may take of the host: entries on the drive, folders deep, and the memory
// that archives' members are read into. A path over a cap is left out with a line saying so, and the
// rest of the drive stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hosts {

inline constexpr std::uint64_t mebibyte = 1024 * 1024;

struct DriveCaps {
  std::size_t entries = 65'536;                  // folders and files on the whole drive
  std::size_t depth = 32;                        // folders nested in a named folder or an archive
  std::uint64_t member_bytes = 64 * mebibyte;    // one archive member
  std::uint64_t archive_bytes = 256 * mebibyte;  // every archive's members together
};

struct DriveBudget {
  DriveCaps caps;
  std::size_t entries = 0;
  std::uint64_t archive_bytes = 0;
  std::vector<std::string> lines;  // what was left out and why, one line each, naming the path

  // Counts one more entry, false (with the line, once) when the drive is full.
  bool take_entry(const std::string& where);

 private:
  bool full_said_ = false;
};

}  // namespace hosts
