#include "hosts/drive/layout.h"

#include <algorithm>
#include <system_error>

#include "hosts/drive/archive.h"

namespace hosts {

namespace fs = std::filesystem;

namespace {

// Whether `target` is `root` or lies below it, both canonical.
bool inside(const fs::path& root, const fs::path& target) {
  const auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  return r == root.end();
}

class Layout {
 public:
  explicit Layout(DriveBudget& budget) : budget_(budget) {}

  void named(DriveNode& root, const fs::path& path) {
    const std::string shown = path.string();
    std::error_code ec;
    const auto status = fs::status(path, ec);  // a link the user named is followed: they named it
    const fs::path real = fs::canonical(path, ec);
    if (ec || !fs::exists(status)) return line(shown, "no such file or folder");
    if (fs::is_directory(status)) {
      std::string name = real.filename().string();
      if (name.empty()) name = "ROOT";  // the host's "/"
      DriveNode* folder = add(root, DriveTree::folder(name), shown);
      if (!folder) return;
      walk(*folder, real, real, shown, 1);
      if (folder->children.empty()) line(shown, "an empty folder");
    } else if (fs::is_regular_file(status)) {
      file(root, real, path.filename().string(), shown);
    } else {
      line(shown, "no file or folder");
    }
  }

 private:
  void line(const std::string& shown, const std::string& why) { budget_.lines.push_back(shown + ": " + why); }

  DriveNode* add(DriveNode& parent, DriveNode node, const std::string& shown) {
    if (parent.child(node.name)) {
      line(shown, "named as another entry is, but for case, which DOS does not tell apart: left out");
      return nullptr;
    }
    if (!budget_.take_entry(shown)) return nullptr;
    return DriveTree::add(parent, std::move(node));
  }

  // A host file, or an archive as the folder of its members.
  void file(DriveNode& parent, const fs::path& host, const std::string& name, const std::string& shown) {
    if (!is_archive_name(host)) {
      std::error_code ec;
      const auto size = fs::file_size(host, ec);
      if (ec) return line(shown, "unreadable: left out");
      add(parent, DriveTree::host_file(name, host, size), shown);
      return;
    }
    if (parent.child(name)) return line(shown, "named as another entry is, but for case: left out");
    DriveNode folder = DriveTree::folder(name);
    if (!read_archive_file(host, shown, folder, budget_)) return;
    if (folder.children.empty()) line(shown, "an empty archive");
    add(parent, std::move(folder), shown);
  }

  void walk(DriveNode& folder, const fs::path& host, const fs::path& root, const std::string& shown,
            std::size_t depth) {
    std::error_code ec;
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
      paths.push_back(it->path());
    if (ec) return line(shown, "unreadable folder: left out");
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
      const std::string name = path.filename().string();
      const std::string here = (fs::path(shown) / name).string();
      const auto status = fs::symlink_status(path, ec);
      if (ec) {
        line(here, "unreadable: left out");
      } else if (fs::is_symlink(status)) {
        link(folder, path, root, name, here);
      } else if (fs::is_directory(status)) {
        if (depth >= budget_.caps.depth) {
          line(here,
               "deeper than the " + std::to_string(budget_.caps.depth) + " folders a drive has: left out");
        } else if (DriveNode* inner = add(folder, DriveTree::folder(name), here)) {
          walk(*inner, path, root, here, depth + 1);
        }
      } else if (fs::is_regular_file(status)) {
        file(folder, path, name, here);
      } else {
        line(here, "no file or folder: left out");
      }
    }
  }

  // A link is followed to a file inside the named folder; to a folder, or out of the named folder, not.
  void link(DriveNode& folder, const fs::path& path, const fs::path& root, const std::string& name,
            const std::string& here) {
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    if (ec) return line(here, "a link that leads nowhere: not followed");
    if (!inside(root, target)) return line(here, "a link leading out of the folder: not followed");
    if (!fs::is_regular_file(target, ec)) return line(here, "a link to no file: not followed");
    file(folder, target, name, here);
  }

  DriveBudget& budget_;
};

}  // namespace

LaidOutDrive lay_out_drive(std::span<const fs::path> named, const DriveCaps& caps) {
  LaidOutDrive laid{.drive = std::make_shared<DriveTree>(), .lines = {}};
  DriveBudget budget;
  budget.caps = caps;
  Layout layout(budget);
  for (const fs::path& path : named) layout.named(laid.drive->root(), path);
  laid.lines = std::move(budget.lines);
  return laid;
}

}  // namespace hosts
