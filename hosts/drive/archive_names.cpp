#include <algorithm>
#include <string>
#include <string_view>

#include "hosts/drive/archive.h"

namespace hosts {

bool is_archive_name(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  static constexpr const char* endings[] = {".zip", ".lha",    ".lzh",     ".rar",   ".7z",
                                            ".tar", ".tgz",    ".tbz",     ".tbz2",  ".txz",
                                            ".cab", ".tar.gz", ".tar.bz2", ".tar.xz"};
  return std::any_of(std::begin(endings), std::end(endings),
                     [&](std::string_view ending) { return name.ends_with(ending); });
}

}  // namespace hosts
