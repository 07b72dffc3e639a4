// The drive laid out of exactly the paths the user named: each named file at the root, each named
// folder as a folder of its name with everything below it, each archive (named or in a named folder) as
// a folder of its members. Folders are walked and archives read when the drive is laid out; a host
// file's bytes are read only when the program opens it.
//
// Nothing outside the named paths is reachable: a symbolic link inside a named folder is followed only
// to a file inside that same folder, never to a folder (which could lead round in a loop), and files are
// opened without following a link put in their place later.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/drive/budget.h"
#include "hosts/drive/tree.h"

namespace hosts {

struct LaidOutDrive {
  std::shared_ptr<DriveTree> drive;
  std::vector<std::string> lines;  // what was left out and why, one line a path, naming it
};

LaidOutDrive lay_out_drive(std::span<const std::filesystem::path> named, const DriveCaps& caps = {});

}  // namespace hosts
