// A drive of files handed over by name and bytes, as a web page gives the files dropped on it or
// chosen with its picker (a folder's files with their paths inside it): each path's folders made as it
// needs them. A path is split at '/' and '\'; empty names and "." are dropped; a path with ".." in it,
// one named as another entry is but for case, and what passes the entries and depth of hosts::DriveCaps are
// left out with a line each.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/drive/tree.h"

namespace hosts {

struct NamedFile {
  std::string path;  // "pack/piece.ans"
  Bytes bytes;
};

struct FilesDrive {
  std::shared_ptr<DriveTree> drive;
  std::vector<std::string> lines;  // what was left out and why, one line a path, naming it
};

FilesDrive drive_of_files(std::vector<NamedFile> files);

}  // namespace hosts
