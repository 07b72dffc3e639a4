#include "hosts/drive/files.h"

namespace hosts {

namespace {

std::vector<std::string> names_of(const std::string& path, bool& climbs) {
  std::vector<std::string> names;
  std::string name;
  const auto end_name = [&] {
    if (name == "..") climbs = true;
    if (!name.empty() && name != "." && name != "..") names.push_back(name);
    name.clear();
  };
  for (const char c : path) {
    if (c == '/' || c == '\\') {
      end_name();
    } else if (c != '\0') {
      name.push_back(c);
    }
  }
  end_name();
  return names;
}

}  // namespace

FilesDrive drive_of_files(std::vector<NamedFile> files) {
  FilesDrive made{std::make_shared<DriveTree>(), {}};
  std::size_t entries = 0;
  for (NamedFile& file : files) {
    bool climbs = false;
    const std::vector<std::string> names = names_of(file.path, climbs);
    const auto leave_out = [&](const std::string& why) { made.lines.push_back(file.path + ": " + why); };
    if (climbs) {
      leave_out("a path that climbs with \"..\": left out");
      continue;
    }
    if (names.empty()) {
      leave_out("no name: left out");
      continue;
    }
    if (names.size() > files_drive_depth + 1) {
      leave_out("folders nested deeper than " + std::to_string(files_drive_depth) + ": left out");
      continue;
    }
    DriveNode* folder = &made.drive->root();
    bool placed = true;
    for (std::size_t i = 0; i + 1 < names.size() && placed; ++i) {
      DriveNode* child = folder->child(names[i]);
      if (child && !child->folder) {
        leave_out("inside " + names[i] + ", which is a file: left out");
        placed = false;
      } else if (!child) {
        if (++entries > files_drive_entries) {
          leave_out("the drive is full: left out");
          placed = false;
        } else {
          child = DriveTree::add(*folder, DriveTree::folder(names[i]));
        }
      }
      folder = child;
    }
    if (!placed) continue;
    if (folder->child(names.back())) {
      leave_out("named as another entry is, but for case, which DOS does not tell apart: left out");
      continue;
    }
    if (++entries > files_drive_entries) {
      leave_out("the drive is full: left out");
      continue;
    }
    DriveTree::add(*folder, DriveTree::file(names.back(), std::move(file.bytes)));
  }
  return made;
}

}  // namespace hosts
