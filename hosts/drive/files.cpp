#include "hosts/drive/files.h"

#include "hosts/drive/budget.h"

namespace hosts {

FilesDrive drive_of_files(std::vector<NamedFile> files) {
  const DriveCaps caps;  // the entries and depth a laid-out drive may have
  FilesDrive made{std::make_shared<DriveTree>(), {}};
  std::size_t entries = 0;
  for (NamedFile& file : files) {
    const auto leave_out = [&](const std::string& why) { made.lines.push_back(file.path + ": " + why); };
    const std::optional<std::vector<std::string>> named = member_names(file.path);
    if (!named) {
      leave_out("a path that climbs with \"..\": left out");
      continue;
    }
    const std::vector<std::string>& names = *named;
    if (names.empty()) {
      leave_out("no name: left out");
      continue;
    }
    if (names.size() > caps.depth + 1) {
      leave_out("folders nested deeper than " + std::to_string(caps.depth) + ": left out");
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
        if (++entries > caps.entries) {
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
    if (++entries > caps.entries) {
      leave_out("the drive is full: left out");
      continue;
    }
    DriveTree::add(*folder, DriveTree::file(names.back(), std::move(file.bytes)));
  }
  return made;
}

}  // namespace hosts
