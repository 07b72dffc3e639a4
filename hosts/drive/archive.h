// An archive shown as a folder of its members: whatever Debian's libarchive reads (ZIP, LHA, RAR, 7z,
// tar and its compressions, CAB, ISO 9660), members' paths made into nested folders, each member read
// into memory within the caps. A damaged archive keeps the members read before the damage, with one
// line naming it (left out whole when damaged from the start); a member over a cap, or one whose path
// would climb out of the archive, is left out with a line naming both.
//
// Memory is bounded for every stream whose header names its dictionary: xz, lzip and LZMA streams
// around an archive are decoded here by liblzma under DriveCaps::decoder_bytes (a stream asking for
// more is refused before anything is decoded, where libarchive would allocate whatever it asks), and
// what a compressed stream unpacks, members kept or passed over, is counted against
// DriveCaps::unpacked_bytes.
#pragma once

#include "hosts/drive/archive_names.h"
#include "hosts/drive/builder.h"

namespace hosts {

// The drive's archives through libarchive.
ArchiveOpener& libarchive_opener();

}  // namespace hosts
