#include "hosts/drive/files.h"

namespace hosts {

FilesDrive drive_of_files(std::vector<NamedFile> files, const DriveCaps& caps) {
  DriveBuilder builder(caps);
  for (NamedFile& file : files) {
    const std::optional<std::vector<std::string>> named = member_names(file.path);
    if (!named) {
      builder.line(file.path, "a path that climbs with \"..\": left out");
      continue;
    }
    std::span<const std::string> names = *named;
    DriveNode* base = &builder.root();
    if (names.size() > 1) {
      // The folder the user chose: what lies in it is counted as deep as a named folder's.
      base = builder.folder_at(*base, 0, names.first(1), file.path);
      if (!base) continue;
      names = names.subspan(1);
    }
    builder.add_file_at(*base, 0, names, DriveTree::file({}, std::move(file.bytes)), file.path);
  }
  return {.drive = builder.tree(), .lines = builder.take_lines()};
}

}  // namespace hosts
