// A drive of files handed over by name and bytes, as a web page gives the files dropped on it or
// chosen with its picker (a folder's files with their paths inside it): each path's folders made as it
// needs them, by the drive's one builder and within its caps, a path's first folder counted as the
// folder the user named. A path is split at '/' and '\'; empty names and "." are dropped; a path with
// ".." in it is left out with a line, as the builder leaves out what passes its caps.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/drive/builder.h"

namespace hosts {

struct NamedFile {
  std::string path;  // "pack/piece.ans"
  Bytes bytes;
};

struct FilesDrive {
  std::shared_ptr<DriveTree> drive;
  std::vector<std::string> lines;  // what was left out and why, one line a path, naming it
};

FilesDrive drive_of_files(std::vector<NamedFile> files, const DriveCaps& caps = {});

}  // namespace hosts
