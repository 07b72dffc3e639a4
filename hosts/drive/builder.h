// The one way a drive is filled, whoever fills it (the paths the user named, an archive's members, the
// files a web page was handed): folders made along a path, the caps on entries and depth, the bytes
// that archives may hold, names alike but for case and files in a folder's way, each refused with a
// line naming the path, shown safely. What opens archives is given to it: a builder without one leaves
// an archive out with a line saying who opens it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/drive/budget.h"
#include "hosts/drive/tree.h"

namespace hosts {

class DriveBuilder;

// Reads an archive (a host file, or bytes in memory) as the folder of its members, through the builder;
// false when it was damaged before any member.
class ArchiveOpener {
 public:
  virtual ~ArchiveOpener() = default;
  virtual bool open_file(const std::filesystem::path& path, const std::string& shown, DriveNode& folder,
                         DriveBuilder& builder) = 0;
  virtual bool open_bytes(std::span<const std::uint8_t> bytes, const std::string& shown, DriveNode& folder,
                          DriveBuilder& builder) = 0;
};

class DriveBuilder {
 public:
  explicit DriveBuilder(const DriveCaps& caps = {}, ArchiveOpener* archives = nullptr);

  const DriveCaps& caps() const { return caps_; }
  std::shared_ptr<DriveTree> tree() const { return tree_; }
  DriveNode& root() { return tree_->root(); }
  std::vector<std::string> take_lines() { return std::move(lines_); }

  // One line about `shown` (a path as the user or an archive names it), which is shown safely.
  void line(const std::string& shown, const std::string& why);

  // `node` into `parent` as entry `shown`: null, with a line, when the parent has an entry DOS would
  // name alike or the drive is full.
  DriveNode* add(DriveNode& parent, DriveNode node, const std::string& shown);

  // Takes the last entry added to `parent` away again, with its place on the drive (a folder found
  // unreadable once it was added).
  void take_back_last(DriveNode& parent);

  // The folder at `names` below `base`, made as needed, where `base` is `depth` folders deep in its
  // named folder or archive: null, with a line naming `shown`, where a file is in the way, the depth cap
  // is passed or the drive is full.
  DriveNode* folder_at(DriveNode& base, std::size_t depth, std::span<const std::string> names,
                       const std::string& shown);

  // A file of `names` (folders and its own name) below `base` as folder_at places it.
  DriveNode* add_file_at(DriveNode& base, std::size_t depth, std::span<const std::string> names,
                         DriveNode file, const std::string& shown);

  // An archive as a folder named `name` in `parent`: its entry taken first, so that an archive over the
  // entry cap keeps its first members; left out whole (with a line) when damaged from the start, or
  // when the builder opens no archives.
  void add_archive_file(DriveNode& parent, const std::string& name, const std::filesystem::path& path,
                        const std::string& shown);
  void add_archive_bytes(DriveNode& parent, const std::string& name, std::span<const std::uint8_t> bytes,
                         const std::string& shown);

  // How many archives are being read now, one inside the other.
  std::size_t archives_open() const { return archives_open_; }

  // The bytes every archive's members may still hold together, and those bytes taken.
  std::uint64_t archive_bytes_left() const { return caps_.archive_bytes - archive_bytes_; }
  void hold_member(std::uint64_t bytes) { archive_bytes_ += bytes; }

 private:
  bool take_entry(const std::string& shown);
  void add_archive(DriveNode& parent, const std::string& name, const std::string& shown,
                   const std::function<bool(DriveNode&)>& read);

  DriveCaps caps_;
  ArchiveOpener* archives_ = nullptr;
  std::shared_ptr<DriveTree> tree_ = std::make_shared<DriveTree>();
  std::vector<std::string> lines_;
  std::size_t entries_ = 0;
  std::uint64_t archive_bytes_ = 0;
  bool full_said_ = false;
  std::size_t archives_open_ = 0;
};

}  // namespace hosts
