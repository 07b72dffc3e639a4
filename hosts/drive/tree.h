// The drive as the host lays it out: a tree of folders and files held in memory, each file's bytes
// either in memory (an archive's members, a page's dropped files) or a host file opened when the
// program opens it. Nothing but what was put into the tree is reachable through it.
//
// A folder finds its children through an index of their names as DOS compares them, so that laying out,
// opening and listing a folder of any size take time that grows as n log n.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/drive.h"

namespace hosts {

using Bytes = std::vector<std::uint8_t>;

// A folder of the host's that the user named, held open for as long as a file of the drive is in it:
// files below it are opened through this descriptor, beneath it, following no link on the way, so
// that a folder swapped for a link after the drive was laid out leads nowhere outside.
class HostFolder {
 public:
  // Null when the folder cannot be opened.
  static std::shared_ptr<const HostFolder> open(const std::filesystem::path& folder);
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;

  // The regular file at `beneath` (names joined by '/', none of them a link), read-only, or -1.
  int open_file(const std::string& beneath) const;

 private:
  explicit HostFolder(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// How a host file is opened below its folder: with openat2's RESOLVE_BENEATH and RESOLVE_NO_SYMLINKS
// where the kernel has it, else a walk of openat with O_NOFOLLOW a name at a time. The walk is
// reachable on its own so that tests hold both to the same rules.
enum class BeneathWay { best, walk };
int open_beneath(int folder_fd, const std::string& beneath, BeneathWay way = BeneathWay::best);

struct DriveNode {
  std::string name;
  bool folder = false;
  std::uint64_t size = 0;
  std::vector<std::unique_ptr<DriveNode>> children;  // in the order added (add them with DriveTree::add)
  std::shared_ptr<const Bytes> bytes;                // a file held in memory
  std::shared_ptr<const HostFolder> host_folder;     // otherwise a host file below this folder,
  std::string host_beneath;                          // at this path inside it, read when opened

  // The child of this name, compared as DOS compares names (without regard to case), or null.
  DriveNode* child(std::string_view child_name) const;

 private:
  friend class DriveTree;
  std::map<std::string, DriveNode*, std::less<>> index_;  // children by their names as DOS folds them
};

// A path inside an archive or a handed-over folder as folder names and its own name: separators of
// either kind, "." and empty names dropped, a leading separator ignored; nothing when ".." appears (what
// is inside never climbs out).
std::optional<std::vector<std::string>> member_names(std::string_view path);

// A file of the drive with its path below the folder walked, names joined by '/' ("pack/FILE_ID.DIZ").
struct DriveFile {
  std::string path;
  const DriveNode* node = nullptr;
};
// Every file below `folder`, folders walked in the order their entries were added.
std::vector<DriveFile> files_below(const DriveNode& folder);

class DriveTree final : public pc::Drive {
 public:
  DriveTree() { root_.folder = true; }

  DriveNode& root() { return root_; }
  // `node` as a child of `parent`, or null when the parent has an entry DOS would name alike.
  static DriveNode* add(DriveNode& parent, DriveNode node);
  // Takes the last child added to `parent` away again (a folder that turned out unreadable).
  static void remove_last(DriveNode& parent);
  static DriveNode folder(std::string name);
  static DriveNode file(std::string name, Bytes bytes);
  static DriveNode host_file(std::string name, std::shared_ptr<const HostFolder> folder, std::string beneath,
                             std::uint64_t size);

  std::vector<pc::DriveEntry> list(pc::DrivePath folder) const override;
  std::optional<pc::DriveEntry> entry(pc::DrivePath folder, std::size_t index) const override;
  std::optional<pc::DriveEntry> entry_named(pc::DrivePath folder, std::string_view name) const override;
  std::unique_ptr<pc::FileReader> open(pc::DrivePath file) const override;

 private:
  const DriveNode* find(pc::DrivePath path) const;
  DriveNode root_;
};

}  // namespace hosts
