#include "pc/dos_files.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "pc/dos_paths.h"

namespace pc {

namespace {

// What a path names on the drive: its exact names and entry, or the error DOS gives for it. A name
// missing at the end is a file not found; one missing on the way, or a file on the way, a path not found.
struct Located {
  std::vector<std::string> names;
  DriveEntry entry{.name = {}, .folder = true, .size = 0};  // the root, for an empty path
  DosError error = DosError::none;
};

Located locate(const Drive& drive, const std::vector<std::string>& names) {
  Located found;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!found.entry.folder) return {.names = {}, .entry = {}, .error = DosError::path_not_found};
    const std::optional<DriveEntry> match = drive.entry_named(found.names, names[i]);
    if (!match) {
      const DosError error = i + 1 == names.size() ? DosError::file_not_found : DosError::path_not_found;
      return {.names = {}, .entry = {}, .error = error};
    }
    found.names.push_back(match->name);
    found.entry = *match;
  }
  return found;
}

// The next entry of the search from area.next on that it finds, into the area.
DosError find_from(const Drive& drive, FindArea& area) {
  for (;; ++area.next) {
    const std::optional<DriveEntry> found = drive.entry(area.folder, area.next);
    if (!found) break;
    const DriveEntry& e = *found;
    if (e.folder && !(area.attributes & attribute_folder)) continue;
    if (!dos_wildcard_match(area.pattern, e.name)) continue;
    area.name = e.name;
    area.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(e.size, 0xFFFFFFFF));
    area.attribute = e.folder ? attribute_folder : attribute_read_only;
    ++area.next;
    return DosError::none;
  }
  return DosError::no_more_files;
}

}  // namespace

DosFiles::OpenFile* DosFiles::file(std::uint16_t handle) {
  if (handle < standard_handles || handle >= handle_table || !handles_[handle].reader) return nullptr;
  return &handles_[handle];
}

DosResult<std::uint16_t> DosFiles::open(std::string_view path, std::uint8_t mode) {
  const std::uint8_t access = mode & 0x07;
  if (access == open_write || access == open_read_write)
    return {.value = 0, .error = DosError::access_denied};
  if (access != open_read) return {.value = 0, .error = DosError::invalid_access_code};
  const auto names = split_dos_path(path);
  if (!names) return {.value = 0, .error = DosError::path_not_found};
  if (names->empty()) return {.value = 0, .error = DosError::access_denied};  // the root folder
  const Located found = locate(*drive_, *names);
  if (found.error != DosError::none) return {.value = 0, .error = found.error};
  if (found.entry.folder) return {.value = 0, .error = DosError::access_denied};
  const auto free = std::find_if(handles_.begin() + standard_handles, handles_.end(),
                                 [](const OpenFile& f) { return !f.reader; });
  if (free == handles_.end()) return {.value = 0, .error = DosError::too_many_open_files};
  auto reader = drive_->open(found.names);
  if (!reader) return {.value = 0, .error = DosError::file_not_found};  // gone from the host since listed
  *free = OpenFile{.reader = std::move(reader), .position = 0};
  return {.value = static_cast<std::uint16_t>(free - handles_.begin()), .error = DosError::none};
}

DosError DosFiles::close(std::uint16_t handle) {
  OpenFile* f = file(handle);
  if (!f) return DosError::invalid_handle;
  *f = OpenFile{};
  return DosError::none;
}

DosResult<std::uint16_t> DosFiles::read(std::uint16_t handle, std::span<std::uint8_t> into) {
  OpenFile* f = file(handle);
  if (!f) return {.value = 0, .error = DosError::invalid_handle};
  const std::size_t wanted = std::min<std::size_t>(into.size(), std::numeric_limits<std::uint16_t>::max());
  const std::size_t got = f->reader->read(f->position, into.first(wanted));
  f->position += got;
  return {.value = static_cast<std::uint16_t>(got), .error = DosError::none};
}

DosResult<std::uint32_t> DosFiles::seek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin) {
  OpenFile* f = file(handle);
  if (!f) return {.value = 0, .error = DosError::invalid_handle};
  std::int64_t base = 0;
  switch (origin) {
    case SeekOrigin::start:
      base = 0;
      break;
    case SeekOrigin::current:
      base = static_cast<std::int64_t>(f->position);
      break;
    case SeekOrigin::end:
      base = static_cast<std::int64_t>(f->reader->size());
      break;
    default:
      return {.value = 0, .error = DosError::invalid_function};
  }
  const std::int64_t position = base + offset;
  if (position < 0) return {.value = 0, .error = DosError::seek_error};
  if (position > std::numeric_limits<std::uint32_t>::max())
    return {.value = 0, .error = DosError::seek_error};
  f->position = static_cast<std::uint64_t>(position);
  return {.value = static_cast<std::uint32_t>(position), .error = DosError::none};
}

DosError DosFiles::find_first(std::string_view pattern, std::uint8_t attributes, FindArea& area) const {
  auto names = split_dos_path(pattern);
  if (!names || names->empty()) return DosError::path_not_found;
  std::string last = std::move(names->back());
  names->pop_back();
  const Located folder = locate(*drive_, *names);
  if (folder.error != DosError::none || !folder.entry.folder) return DosError::path_not_found;
  area = FindArea{.name = {},
                  .size = 0,
                  .attribute = 0,
                  .folder = folder.names,
                  .pattern = std::move(last),
                  .attributes = attributes,
                  .next = 0};
  // DOS reports an empty search as no file found, a finished one as no more files.
  const DosError error = find_from(*drive_, area);
  return error == DosError::no_more_files ? DosError::file_not_found : error;
}

DosError DosFiles::find_next(FindArea& area) const {
  if (area.pattern.empty()) return DosError::no_more_files;
  return find_from(*drive_, area);
}

std::size_t DosFiles::open_files() const {
  return static_cast<std::size_t>(
      std::count_if(handles_.begin(), handles_.end(), [](const OpenFile& f) { return f.reader != nullptr; }));
}

}  // namespace pc
