// What laying out a drive may take of the host: entries on the drive, folders deep, and the memory
// that archives' members and their decoders are read into. A path over a cap is left out with a line
// saying so, and the rest of the drive stays.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hosts {

inline constexpr std::uint64_t mebibyte = 1024 * 1024;

struct DriveCaps {
  std::size_t entries = 65'536;                  // folders and files on the whole drive
  std::size_t depth = 32;                        // folders nested in a named folder or an archive
  std::size_t archives_deep = 4;                 // archives opened one inside another
  std::uint64_t member_bytes = 64 * mebibyte;    // one archive member
  std::uint64_t archive_bytes = 256 * mebibyte;  // every archive's members together
  // The bytes one archive's compressed stream may unpack, members kept and members passed over alike:
  // passing over a member of a .tar.xz costs its whole decompression, which a header claiming gigabytes
  // would make minutes.
  std::uint64_t unpacked_bytes = 512 * mebibyte;
  // The memory a stream's decoder may take for its dictionary or window (xz at its highest setting
  // takes 64 MiB), refused from the stream's header before anything is decoded.
  std::uint64_t decoder_bytes = 128 * mebibyte;
};

}  // namespace hosts
