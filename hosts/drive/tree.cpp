#include "hosts/drive/tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "pc/dos_paths.h"

namespace hosts {

namespace {

class MemoryReader final : public pc::FileReader {
 public:
  explicit MemoryReader(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t size() const override { return bytes_->size(); }
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    if (offset >= bytes_->size()) return 0;
    // Less than the span's size, so it fits a size_t whatever the platform's width.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), bytes_->size() - offset));
    std::memcpy(into.data(), bytes_->data() + offset, n);
    return n;
  }

 private:
  std::shared_ptr<const Bytes> bytes_;
};

// A host file held open by its descriptor, so that it stays the file that was opened.
class HostFileReader final : public pc::FileReader {
 public:
  HostFileReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~HostFileReader() override { ::close(fd_); }
  HostFileReader(const HostFileReader&) = delete;
  HostFileReader& operator=(const HostFileReader&) = delete;
  std::uint64_t size() const override { return size_; }
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      const ssize_t n =
          ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// The host file at `path`, a regular file and no link (the path was checked when the drive was laid
// out; a link put in its place since is not followed).
std::unique_ptr<pc::FileReader> open_host_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HostFileReader>(fd, static_cast<std::uint64_t>(st.st_size));
}

}  // namespace

std::optional<std::vector<std::string>> member_names(std::string_view path) {
  std::vector<std::string> names;
  std::string name;
  const auto end_name = [&] {
    if (!name.empty() && name != "." && name != "..") names.push_back(name);
    const bool climbs = name == "..";
    name.clear();
    return !climbs;
  };
  for (const char c : path) {
    if (c != '/' && c != '\\') {
      name += c;
    } else if (!end_name()) {
      return std::nullopt;
    }
  }
  if (!end_name()) return std::nullopt;
  return names;
}

DriveNode* DriveNode::child(std::string_view child_name) const {
  for (const auto& c : children) {
    if (pc::dos_names_equal(c->name, child_name)) return c.get();
  }
  return nullptr;
}

DriveNode* DriveTree::add(DriveNode& parent, DriveNode node) {
  if (parent.child(node.name)) return nullptr;
  parent.children.push_back(std::make_unique<DriveNode>(std::move(node)));
  return parent.children.back().get();
}

DriveNode DriveTree::folder(std::string name) {
  DriveNode node;
  node.name = std::move(name);
  node.folder = true;
  return node;
}

DriveNode DriveTree::file(std::string name, Bytes bytes) {
  DriveNode node;
  node.name = std::move(name);
  node.size = bytes.size();
  node.bytes = std::make_shared<const Bytes>(std::move(bytes));
  return node;
}

DriveNode DriveTree::host_file(std::string name, std::filesystem::path path, std::uint64_t size) {
  DriveNode node;
  node.name = std::move(name);
  node.size = size;
  node.host_file = std::move(path);
  return node;
}

const DriveNode* DriveTree::find(pc::DrivePath path) const {
  const DriveNode* node = &root_;
  for (const std::string& name : path) {
    const auto at = std::find_if(node->children.begin(), node->children.end(),
                                 [&](const auto& c) { return c->name == name; });
    if (at == node->children.end()) return nullptr;
    node = at->get();
  }
  return node;
}

std::vector<pc::DriveEntry> DriveTree::list(pc::DrivePath folder) const {
  std::vector<pc::DriveEntry> entries;
  const DriveNode* node = find(folder);
  if (!node || !node->folder) return entries;
  for (const auto& c : node->children)
    entries.push_back({.name = c->name, .folder = c->folder, .size = c->size});
  return entries;
}

std::unique_ptr<pc::FileReader> DriveTree::open(pc::DrivePath file) const {
  const DriveNode* node = find(file);
  if (!node || node->folder) return nullptr;
  if (node->bytes) return std::make_unique<MemoryReader>(node->bytes);
  return open_host_file(node->host_file);
}

}  // namespace hosts
