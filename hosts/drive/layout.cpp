#include "hosts/drive/layout.h"

#include <algorithm>
#include <system_error>

namespace hosts {

namespace fs = std::filesystem;

namespace {

// Whether `target` is `root` or lies below it, both canonical.
bool inside(const fs::path& root, const fs::path& target) {
  const auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  return r == root.end();
}

// Where a walk is: the named folder held open, the host's path of the folder walked and its path
// beneath the named one, as lines show it, and how many folders deep it is.
struct Place {
  std::shared_ptr<const HostFolder> host;
  fs::path root;      // the named folder, canonical
  fs::path folder;    // the folder walked
  fs::path beneath;   // the same, below root
  std::string shown;  // as lines name it
  std::size_t depth = 0;
};

class Layout {
 public:
  explicit Layout(DriveBuilder& builder) : builder_(builder) {}

  void named(const fs::path& path) {
    const std::string shown = path.string();
    std::error_code ec;
    const auto status = fs::status(path, ec);  // a link the user named is followed: they named it
    const fs::path real = fs::canonical(path, ec);
    if (ec || !fs::exists(status)) return builder_.line(shown, "no such file or folder");
    DriveNode& root = builder_.root();
    if (fs::is_directory(status)) {
      std::string name = real.filename().string();
      if (name.empty()) name = "ROOT";  // the host's "/"
      auto host = HostFolder::open(real);
      if (!host) return builder_.line(shown, "unreadable folder: left out");
      DriveNode* folder = builder_.add(root, DriveTree::folder(name), shown);
      if (!folder) return;
      if (!walk(*folder, {std::move(host), real, real, {}, shown, 0})) return builder_.take_back_last(root);
      // Nothing in it to show: left out, so that a drive of empty folders is an empty drive.
      if (folder->children.empty()) {
        builder_.line(shown, "an empty folder: left out");
        builder_.take_back_last(root);
      }
    } else if (fs::is_regular_file(status)) {
      auto host = HostFolder::open(real.parent_path());
      if (!host) return builder_.line(shown, "unreadable: left out");
      file(root, host, real.filename(), real, path.filename().string(), shown);
    } else {
      builder_.line(shown, "no file or folder");
    }
  }

 private:
  // A host file, or an archive as the folder of its members.
  void file(DriveNode& parent, const std::shared_ptr<const HostFolder>& host, const fs::path& beneath,
            const fs::path& path, const std::string& name, const std::string& shown) {
    if (is_archive_name(path.filename().string()))
      return builder_.add_archive_file(parent, name, path, shown);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return builder_.line(shown, "unreadable: left out");
    builder_.add(parent, DriveTree::host_file(name, host, beneath.generic_string(), size), shown);
  }

  // False when the folder cannot be read (said in a line).
  bool walk(DriveNode& folder, const Place& at) {
    std::error_code ec;
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(at.folder, ec), end; !ec && it != end; it.increment(ec))
      paths.push_back(it->path());
    if (ec) {
      builder_.line(at.shown, "unreadable folder: left out");
      return false;
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
      const std::string name = path.filename().string();
      const std::string here = (fs::path(at.shown) / name).string();
      const auto status = fs::symlink_status(path, ec);
      if (ec) {
        builder_.line(here, "unreadable: left out");
      } else if (fs::is_symlink(status)) {
        link(folder, at, path, name, here);
      } else if (fs::is_directory(status)) {
        if (at.depth + 1 > builder_.caps().depth) {
          builder_.line(here, "lies deeper than the " + std::to_string(builder_.caps().depth) +
                                  " folders a drive has: left out");
        } else if (DriveNode* inner = builder_.add(folder, DriveTree::folder(name), here)) {
          if (!walk(*inner, {at.host, at.root, path, at.beneath / name, here, at.depth + 1}))
            builder_.take_back_last(folder);
        }
      } else if (fs::is_regular_file(status)) {
        file(folder, at.host, at.beneath / name, path, name, here);
      } else {
        builder_.line(here, "no file or folder: left out");
      }
    }
    return true;
  }

  // A link is followed to a file inside the named folder; to a folder, or out of the named folder, not.
  void link(DriveNode& folder, const Place& at, const fs::path& path, const std::string& name,
            const std::string& here) {
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    if (ec) return builder_.line(here, "a link that leads nowhere: not followed");
    if (!inside(at.root, target))
      return builder_.line(here, "a link leading out of the folder: not followed");
    if (!fs::is_regular_file(target, ec)) return builder_.line(here, "a link to no file: not followed");
    file(folder, at.host, target.lexically_relative(at.root), target, name, here);
  }

  DriveBuilder& builder_;
};

}  // namespace

LaidOutDrive lay_out_drive(std::span<const fs::path> named, const DriveCaps& caps, ArchiveOpener* archives) {
  DriveBuilder builder(caps, archives);
  Layout layout(builder);
  for (const fs::path& path : named) layout.named(path);
  return {.drive = builder.tree(), .lines = builder.take_lines()};
}

}  // namespace hosts
