#include "hosts/drive/archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "hosts/owned.h"

namespace hosts {

namespace {

using Archive = Owned<archive, archive_read_free>;

std::string mib(std::uint64_t bytes) {
  return std::to_string((bytes + mebibyte - 1) / mebibyte) + " MiB";
}

// What libarchive says is wrong with the archive, as the drive's lines say it.
std::string damage(archive* a) {
  const char* why = archive_error_string(a);
  return std::string("a damaged archive (") + (why ? why : "unreadable") + ")";
}

class Reader {
 public:
  Reader(archive* a, const std::string& shown, DriveNode& folder, DriveBudget& budget)
      : a_(a), shown_(shown), folder_(folder), budget_(budget) {}

  // False when the archive is damaged.
  bool read_all() {
    for (;;) {
      archive_entry* entry = nullptr;
      const int status = archive_read_next_header(a_, &entry);
      if (status == ARCHIVE_EOF) return true;
      if (status < ARCHIVE_WARN) return damaged();
      if (!member(entry)) return false;
    }
  }

 private:
  // What was read before the damage stays; the line says where the archive broke off.
  bool damaged() {
    const std::string what = damage(a_);
    if (folder_.children.empty()) {
      budget_.lines.push_back(shown_ + ": " + what + ": left out");
    } else {
      budget_.lines.push_back(shown_ + ": " + what + ": what follows " + last_ + " left out");
    }
    return false;
  }
  void leave_out(const std::string& member, const std::string& why) {
    budget_.lines.push_back(shown_ + ": " + member + " " + why + ": left out");
  }

  // The folder at `names` in the archive, made as needed; null where a file is in the way or a cap is met.
  DriveNode* folder_at(std::span<const std::string> names, const std::string& member) {
    if (names.size() > budget_.caps.depth) {
      leave_out(member,
                "lies deeper than the " + std::to_string(budget_.caps.depth) + " folders a drive has");
      return nullptr;
    }
    DriveNode* node = &folder_;
    for (const std::string& name : names) {
      DriveNode* next = node->child(name);
      if (!next) {
        if (!budget_.take_entry(shown_)) return nullptr;
        next = DriveTree::add(*node, DriveTree::folder(name));
      }
      if (!next->folder) {
        leave_out(member, "has a file on its path");
        return nullptr;
      }
      node = next;
    }
    return node;
  }

  bool member(archive_entry* entry) {
    const char* path = archive_entry_pathname_utf8(entry);
    if (!path) path = archive_entry_pathname(entry);
    const std::string member = path ? path : "";
    const auto names = member_names(member);
    if (!names) {
      leave_out(member, "climbs out of the archive");
      return true;
    }
    const auto type = archive_entry_filetype(entry);
    if (type == AE_IFDIR) {
      folder_at(*names, member);
      return true;
    }
    if (type != AE_IFREG || archive_entry_hardlink(entry)) {
      leave_out(member, "is no file");
      return true;
    }
    if (names->empty()) return true;
    const std::uint64_t cap = budget_.caps.member_bytes;
    if (archive_entry_size_is_set(entry) && static_cast<std::uint64_t>(archive_entry_size(entry)) > cap) {
      leave_out(member, "claims " + mib(static_cast<std::uint64_t>(archive_entry_size(entry))) +
                            ", over the " + mib(cap) + " a member may have");
      return true;
    }
    DriveNode* parent = folder_at(std::span(*names).first(names->size() - 1), member);
    if (!parent) return true;
    if (parent->child(names->back())) {
      leave_out(member, "has the name of another member");
      return true;
    }
    // The size a header claims may be absent or untrue: the bytes themselves are counted against the caps.
    Bytes bytes;
    std::array<std::uint8_t, 64 * 1024> chunk{};
    for (;;) {
      const la_ssize_t n = archive_read_data(a_, chunk.data(), chunk.size());
      if (n < 0) return damaged();
      if (n == 0) break;
      const auto count = static_cast<std::size_t>(n);
      if (bytes.size() + count > cap) {
        leave_out(member, "holds more than the " + mib(cap) + " a member may have");
        return true;
      }
      if (budget_.archive_bytes + bytes.size() + count > budget_.caps.archive_bytes) {
        leave_out(member, "would pass the " + mib(budget_.caps.archive_bytes) + " all archives may hold");
        return true;
      }
      bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    if (!budget_.take_entry(shown_)) return true;
    budget_.archive_bytes += bytes.size();
    DriveTree::add(*parent, DriveTree::file(names->back(), std::move(bytes)));
    last_ = member;
    return true;
  }

  archive* a_;
  const std::string& shown_;
  DriveNode& folder_;
  DriveBudget& budget_;
  std::string last_;  // the last member read whole
};

bool read_archive(const std::function<int(archive*)>& open, const std::string& shown, DriveNode& folder,
                  DriveBudget& budget) {
  const Archive a(archive_read_new());
  archive_read_support_filter_all(a.get());
  archive_read_support_format_all(a.get());
  if (open(a.get()) != ARCHIVE_OK) {
    budget.lines.push_back(shown + ": " + damage(a.get()) + ": left out");
    return false;
  }
  // A damaged archive keeps the members read before the damage; one damaged from the start is no folder.
  return Reader(a.get(), shown, folder, budget).read_all() || !folder.children.empty();
}

}  // namespace

bool read_archive_file(const std::filesystem::path& path, const std::string& shown, DriveNode& folder,
                       DriveBudget& budget) {
  return read_archive([&](archive* a) { return archive_read_open_filename(a, path.c_str(), 64 * 1024); },
                      shown, folder, budget);
}

bool read_archive_bytes(std::span<const std::uint8_t> bytes, const std::string& shown, DriveNode& folder,
                        DriveBudget& budget) {
  return read_archive([&](archive* a) { return archive_read_open_memory(a, bytes.data(), bytes.size()); },
                      shown, folder, budget);
}

}  // namespace hosts
