// An archive shown as a folder of its members: whatever Debian's libarchive reads (ZIP, LHA, RAR, 7z,
// tar and its compressions, CAB, ISO 9660), members' paths made into nested folders, each member read
// into memory within the caps. A damaged archive keeps the members read before the damage, with one
// line naming it (left out whole when damaged from the start); a member over a cap, or one whose path
// would climb out of the archive, is left out with a line naming both.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "hosts/drive/budget.h"
#include "hosts/drive/tree.h"

namespace hosts {

// Whether a host file's name says it is an archive the drive opens as a folder.
bool is_archive_name(const std::filesystem::path& path);

// The members of the archive into `folder` (empty, named as the archive), or false when it is damaged
// before any member. `shown` is how lines name the archive.
bool read_archive_file(const std::filesystem::path& path, const std::string& shown, DriveNode& folder,
                       DriveBudget& budget);
bool read_archive_bytes(std::span<const std::uint8_t> bytes, const std::string& shown, DriveNode& folder,
                        DriveBudget& budget);

}  // namespace hosts
