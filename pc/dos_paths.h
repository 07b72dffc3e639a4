// How DOS reads a program's path on the drive, apart from the drive itself: `\` or `/` between names,
// every path from the drive's root (a leading separator changes nothing), "." staying and ".." going up
// a folder, and a ".." that would climb above the root refused as a path not found. Names are compared
// without regard to case (ASCII letters), and kept as long as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The names of `path` from the root, "." and ".." applied; nothing when ".." climbs above the root.
std::optional<std::vector<std::string>> split_dos_path(std::string_view path);

bool dos_names_equal(std::string_view a, std::string_view b);
// A name as DOS compares it: two names are equal when their folded forms are.
std::string dos_folded(std::string_view name);

// A find pattern against a name, without regard to case: `?` one character, `*` any run of them, and
// an extension of ".*" any extension or none, so that "*.*" is every name, as DOS has it.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace pc
