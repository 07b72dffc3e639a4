// DOS's file services (int 21h) over the read-only drive: open (AH=3Dh), close (3Eh), read (3Fh),
// seek (42h), find first (4Eh) and find next (4Fh), each failing with DOS's own error code.
//
// The handle table has DOS's 20 entries; handles 0-4 are the standard streams, which are no files of
// the drive (the file services refuse them as invalid handles), so a program has 15 files open at
// most. Read and seek keep DOS's widths: at most 65535 bytes a read (CX), positions of 32 bits.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/drive.h"

namespace pc {

enum class DosError : std::uint16_t {
  none = 0,
  invalid_function = 1,  // a seek from no origin DOS knows
  file_not_found = 2,
  path_not_found = 3,
  too_many_open_files = 4,
  access_denied = 5,  // writing, or opening a folder
  invalid_handle = 6,
  invalid_access_code = 12,
  no_more_files = 18,
  seek_error = 25,  // a position before the file's start
};

// Open modes (AL's low bits) and the attributes of find (CX) and of what it found.
inline constexpr std::uint8_t open_read = 0x00;
inline constexpr std::uint8_t open_write = 0x01;
inline constexpr std::uint8_t open_read_write = 0x02;
inline constexpr std::uint8_t attribute_read_only = 0x01;
inline constexpr std::uint8_t attribute_folder = 0x10;

enum class SeekOrigin : std::uint8_t { start = 0, current = 1, end = 2 };

template <class T>
struct DosResult {
  T value{};
  DosError error = DosError::none;
  bool ok() const { return error == DosError::none; }
};

// The disk transfer area as find first and find next fill it: what was found, and where the search
// goes on from, held by the program as DOS holds it in the program's memory.
struct FindArea {
  std::string name;
  std::uint32_t size = 0;  // a file of 4 GiB or more shows 0xFFFFFFFF
  std::uint8_t attribute = 0;
  // The search, for find next.
  std::vector<std::string> folder;
  std::string pattern;
  std::uint8_t attributes = 0;
  std::size_t next = 0;
};

class DosFiles {
 public:
  static constexpr std::size_t handle_table = 20;
  static constexpr std::size_t standard_handles = 5;

  DosFiles() : drive_(std::make_shared<EmptyDrive>()) {}

  // A new drive; files open on the old one stay open.
  void mount(std::shared_ptr<const Drive> drive) { drive_ = std::move(drive); }

  DosResult<std::uint16_t> open(std::string_view path, std::uint8_t mode);
  DosError close(std::uint16_t handle);
  DosResult<std::uint16_t> read(std::uint16_t handle, std::span<std::uint8_t> into);
  DosResult<std::uint32_t> seek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin);
  // Files always; folders too when `attributes` has attribute_folder. "." and ".." are never found.
  DosError find_first(std::string_view pattern, std::uint8_t attributes, FindArea& area) const;
  DosError find_next(FindArea& area) const;

  std::size_t open_files() const;

 private:
  // Shared, so that a copy of the machine (a test's snapshot) has the same files open; a reader keeps
  // no position of its own.
  struct OpenFile {
    std::shared_ptr<FileReader> reader;
    std::uint64_t position = 0;
  };
  OpenFile* file(std::uint16_t handle);

  std::shared_ptr<const Drive> drive_;
  std::array<OpenFile, handle_table> handles_{};
};

}  // namespace pc
