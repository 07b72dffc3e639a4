// The drive laid out of exactly the paths the user named: each named file at the root, each named
// folder as a folder of its name with everything below it, each archive (named or in a named folder) as
// a folder of its members. Folders are walked and archives read when the drive is laid out; a host
// file's bytes are read only when the program opens it.
//
// Nothing outside the named paths is reachable: a symbolic link inside a named folder is followed only
// to a file inside that same folder, never to a folder (which could lead round in a loop), and files are
// opened later beneath the named folder, held open since, following no link on the way, so that neither
// a file nor a folder on its path swapped for a link leads anywhere else.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/drive/archive.h"
#include "hosts/drive/builder.h"

namespace hosts {

struct LaidOutDrive {
  std::shared_ptr<DriveTree> drive;
  std::vector<std::string> lines;  // what was left out and why, one line a path, naming it
};

// `archives` opens the archives found (none: each is left out with a line).
LaidOutDrive lay_out_drive(std::span<const std::filesystem::path> named, const DriveCaps& caps = {},
                           ArchiveOpener* archives = &libarchive_opener());

}  // namespace hosts
