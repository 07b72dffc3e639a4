#include "hosts/drive/builder.h"

#include "hosts/shown_name.h"

namespace hosts {

DriveBuilder::DriveBuilder(const DriveCaps& caps, ArchiveOpener* archives)
    : caps_(caps), archives_(archives) {}

void DriveBuilder::line(const std::string& shown, const std::string& why) {
  lines_.push_back(shown_name(shown) + ": " + why);
}

bool DriveBuilder::take_entry(const std::string& shown) {
  if (entries_ < caps_.entries) {
    ++entries_;
    return true;
  }
  if (!full_said_) {
    line(shown, "the drive is full at " + std::to_string(caps_.entries) + " entries: the rest left out");
    full_said_ = true;
  }
  return false;
}

DriveNode* DriveBuilder::add(DriveNode& parent, DriveNode node, const std::string& shown) {
  if (parent.child(node.name)) {
    line(shown, "named as another entry is, but for case, which DOS does not tell apart: left out");
    return nullptr;
  }
  if (!take_entry(shown)) return nullptr;
  return DriveTree::add(parent, std::move(node));
}

void DriveBuilder::take_back_last(DriveNode& parent) {
  if (parent.children.empty()) return;
  DriveTree::remove_last(parent);
  --entries_;
}

DriveNode* DriveBuilder::folder_at(DriveNode& base, std::size_t depth, std::span<const std::string> names,
                                   const std::string& shown) {
  if (depth + names.size() > caps_.depth) {
    line(shown, "lies deeper than the " + std::to_string(caps_.depth) + " folders a drive has: left out");
    return nullptr;
  }
  DriveNode* node = &base;
  for (const std::string& name : names) {
    DriveNode* next = node->child(name);
    if (!next) {
      if (!take_entry(shown)) return nullptr;
      next = DriveTree::add(*node, DriveTree::folder(name));
    }
    if (!next->folder) {
      line(shown, "inside " + shown_name(name) + ", which is a file: left out");
      return nullptr;
    }
    node = next;
  }
  return node;
}

DriveNode* DriveBuilder::add_file_at(DriveNode& base, std::size_t depth, std::span<const std::string> names,
                                     DriveNode file, const std::string& shown) {
  if (names.empty()) {
    line(shown, "no name: left out");
    return nullptr;
  }
  DriveNode* parent = folder_at(base, depth, names.first(names.size() - 1), shown);
  if (!parent) return nullptr;
  file.name = names.back();
  return add(*parent, std::move(file), shown);
}

void DriveBuilder::add_archive(DriveNode& parent, const std::string& name, const std::string& shown,
                               const std::function<bool(DriveNode&)>& read) {
  if (!archives_) {
    line(shown, "an archive, which is not opened here: left out");
    return;
  }
  DriveNode* folder = add(parent, DriveTree::folder(name), shown);
  if (!folder) return;
  ++archives_open_;
  const bool read_any = read(*folder);
  --archives_open_;
  if (!read_any) return take_back_last(parent);  // damaged before any member: no folder
  if (folder->children.empty()) line(shown, "an empty archive");
}

void DriveBuilder::add_archive_file(DriveNode& parent, const std::string& name,
                                    const std::filesystem::path& path, const std::string& shown) {
  add_archive(parent, name, shown,
              [&](DriveNode& folder) { return archives_->open_file(path, shown, folder, *this); });
}

void DriveBuilder::add_archive_bytes(DriveNode& parent, const std::string& name,
                                     std::span<const std::uint8_t> bytes, const std::string& shown) {
  add_archive(parent, name, shown,
              [&](DriveNode& folder) { return archives_->open_bytes(bytes, shown, folder, *this); });
}

}  // namespace hosts
