// The drive as the host lays it out: a tree of folders and files held in memory, each file's bytes
// either in memory (an archive's members, a page's dropped files) or a host file opened when the
// program opens it. Nothing but what was put into the tree is reachable through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/drive.h"

namespace hosts {

using Bytes = std::vector<std::uint8_t>;

struct DriveNode {
  std::string name;
  bool folder = false;
  std::uint64_t size = 0;
  std::vector<std::unique_ptr<DriveNode>> children;  // in the order added
  std::shared_ptr<const Bytes> bytes;                // a file held in memory
  std::filesystem::path host_file;                   // otherwise the host's file, read when opened

  // The child of this name, compared as DOS compares names (without regard to case), or null.
  DriveNode* child(std::string_view child_name) const;
};

// A path inside an archive or a handed-over folder as folder names and its own name: separators of
// either kind, "." and empty names dropped, a leading separator ignored; nothing when ".." appears (what
// is inside never climbs out).
std::optional<std::vector<std::string>> member_names(std::string_view path);

class DriveTree final : public pc::Drive {
 public:
  DriveTree() { root_.folder = true; }

  DriveNode& root() { return root_; }
  // `node` as a child of `parent`, or null when the parent has an entry DOS would name alike.
  static DriveNode* add(DriveNode& parent, DriveNode node);
  static DriveNode folder(std::string name);
  static DriveNode file(std::string name, Bytes bytes);
  static DriveNode host_file(std::string name, std::filesystem::path path, std::uint64_t size);

  std::vector<pc::DriveEntry> list(pc::DrivePath folder) const override;
  std::unique_ptr<pc::FileReader> open(pc::DrivePath file) const override;

 private:
  const DriveNode* find(pc::DrivePath path) const;
  DriveNode root_;
};

}  // namespace hosts
