#include "pc/dos_paths.h"

namespace pc {

namespace {
char fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

std::optional<std::vector<std::string>> split_dos_path(std::string_view path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    if (name == "..") {
      if (names.empty()) return std::nullopt;
      names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.emplace_back(name);
    }
    start = end + 1;
  }
  return names;
}

std::string dos_folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = fold(c);
  return folded;
}

bool dos_names_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

namespace {
bool glob(std::string_view pattern, std::string_view name) {
  // Iterative glob: on a mismatch, go back to the last `*` and let it take one more character.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
}  // namespace

bool dos_wildcard_match(std::string_view pattern, std::string_view name) {
  if (glob(pattern, name)) return true;
  // An extension of ".*" asks for any extension, none too: "O??.*" finds "OLD".
  return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
         glob(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace pc
