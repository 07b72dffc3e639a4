// The names of the archives the drive opens as folders: what Debian's libarchive reads, by the endings
// their files are given.
#pragma once

#include <span>
#include <string_view>

namespace hosts {

// The endings, lower case, longest first where one ends another (".tar.gz" before ".gz" would matter).
std::span<const std::string_view> archive_endings();

// Whether a file's name (its last name, no folders) says it is an archive the drive opens as a folder.
bool is_archive_name(std::string_view name);

}  // namespace hosts
