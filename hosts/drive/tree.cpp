#include "hosts/drive/tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#ifdef SYS_openat2
#include <linux/openat2.h>
#endif

#include <algorithm>
#include <cerrno>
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

std::unique_ptr<pc::FileReader> reader_of(int fd) {
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HostFileReader>(fd, static_cast<std::uint64_t>(st.st_size));
}

int open_by_walk(int folder_fd, const std::string& beneath) {
  const auto names = member_names(beneath);
  if (!names || names->empty()) return -1;
  int at = folder_fd;
  for (std::size_t i = 0; i < names->size(); ++i) {
    const bool last = i + 1 == names->size();
    const int flags =
        last ? O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK : O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    const int next = ::openat(at, (*names)[i].c_str(), flags);
    if (at != folder_fd) ::close(at);
    if (next < 0) return -1;
    at = next;
  }
  return at;
}

}  // namespace

std::shared_ptr<const HostFolder> HostFolder::open(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::shared_ptr<const HostFolder>(new HostFolder(fd));
}

HostFolder::~HostFolder() {
  ::close(fd_);
}

int HostFolder::open_file(const std::string& beneath) const {
  return open_beneath(fd_, beneath);
}

int open_beneath(int folder_fd, const std::string& beneath, [[maybe_unused]] BeneathWay way) {
#ifdef SYS_openat2
  if (way == BeneathWay::best) {
    // O_NONBLOCK: a FIFO put in a file's place later must not stall the program's read (it is then
    // refused as no regular file).
    open_how how{};
    how.flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, folder_fd, beneath.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    // Kernels before 5.6, and sandboxes that filter the call, say so: walk instead.
    if (errno != ENOSYS && errno != EPERM) return -1;
  }
#endif
  return open_by_walk(folder_fd, beneath);
}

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
  const auto at = index_.find(pc::dos_folded(child_name));
  return at == index_.end() ? nullptr : at->second;
}

namespace {
void add_files_below(const DriveNode& folder, const std::string& at, std::vector<DriveFile>& files) {
  for (const auto& child : folder.children) {
    const std::string path = at.empty() ? child->name : at + "/" + child->name;
    if (child->folder) {
      add_files_below(*child, path, files);
    } else {
      files.push_back({path, child.get()});
    }
  }
}
}  // namespace

std::vector<DriveFile> files_below(const DriveNode& folder) {
  std::vector<DriveFile> files;
  add_files_below(folder, {}, files);
  return files;
}

DriveNode* DriveTree::add(DriveNode& parent, DriveNode node) {
  auto [at, added] = parent.index_.try_emplace(pc::dos_folded(node.name), nullptr);
  if (!added) return nullptr;
  parent.children.push_back(std::make_unique<DriveNode>(std::move(node)));
  at->second = parent.children.back().get();
  return at->second;
}

void DriveTree::remove_last(DriveNode& parent) {
  if (parent.children.empty()) return;
  parent.index_.erase(pc::dos_folded(parent.children.back()->name));
  parent.children.pop_back();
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

DriveNode DriveTree::host_file(std::string name, std::shared_ptr<const HostFolder> folder,
                               std::string beneath, std::uint64_t size) {
  DriveNode node;
  node.name = std::move(name);
  node.size = size;
  node.host_folder = std::move(folder);
  node.host_beneath = std::move(beneath);
  return node;
}

const DriveNode* DriveTree::find(pc::DrivePath path) const {
  const DriveNode* node = &root_;
  for (const std::string& name : path) {
    // The drive is asked by the exact names it listed: the index finds the one child DOS would name
    // so, which must then be that name exactly.
    node = node->child(name);
    if (!node || node->name != name) return nullptr;
  }
  return node;
}

namespace {
pc::DriveEntry entry_of(const DriveNode& node) {
  return {.name = node.name, .folder = node.folder, .size = node.size};
}
}  // namespace

std::vector<pc::DriveEntry> DriveTree::list(pc::DrivePath folder) const {
  std::vector<pc::DriveEntry> entries;
  const DriveNode* node = find(folder);
  if (!node || !node->folder) return entries;
  entries.reserve(node->children.size());
  for (const auto& c : node->children) entries.push_back(entry_of(*c));
  return entries;
}

std::optional<pc::DriveEntry> DriveTree::entry(pc::DrivePath folder, std::size_t index) const {
  const DriveNode* node = find(folder);
  if (!node || !node->folder || index >= node->children.size()) return std::nullopt;
  return entry_of(*node->children[index]);
}

std::optional<pc::DriveEntry> DriveTree::entry_named(pc::DrivePath folder, std::string_view name) const {
  const DriveNode* node = find(folder);
  if (!node || !node->folder) return std::nullopt;
  const DriveNode* found = node->child(name);
  if (!found) return std::nullopt;
  return entry_of(*found);
}

std::unique_ptr<pc::FileReader> DriveTree::open(pc::DrivePath file) const {
  const DriveNode* node = find(file);
  if (!node || node->folder) return nullptr;
  if (node->bytes) return std::make_unique<MemoryReader>(node->bytes);
  if (!node->host_folder) return nullptr;
  return reader_of(node->host_folder->open_file(node->host_beneath));
}

}  // namespace hosts
