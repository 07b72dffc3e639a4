#include "hosts/drive/archive_names.h"

#include <algorithm>
#include <string>

namespace hosts {

std::span<const std::string_view> archive_endings() {
  // ZIP, LHA, RAR, 7z, CAB, ISO 9660, and tar bare or in each compression libarchive undoes.
  static constexpr std::string_view endings[] = {
      ".zip",    ".lha",      ".lzh",  ".rar",     ".7z",      ".cab",   ".iso",     ".tar",
      ".tgz",    ".tar.gz",   ".tbz",  ".tbz2",    ".tar.bz2", ".txz",   ".tar.xz",  ".tlz",
      ".tar.lz", ".tar.lzma", ".tzst", ".tar.zst", ".taz",     ".tar.z", ".tar.lz4",
  };
  return endings;
}

bool is_archive_name(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  const auto endings = archive_endings();
  return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return lower.ends_with(e); });
}

}  // namespace hosts
