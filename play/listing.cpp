// A folder of the drive read as the list shows it: DOS's find first and next over "*.*", folders
// included, and each file's SAUCE record read from its last 128 bytes.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "art/sauce.h"
#include "common/platform.h"
#include "play/play.h"

namespace play {

namespace {

// The title, author and group of the file's SAUCE record, where it has one.
void read_record(const std::string& path, Entry& entry) {
  if (entry.size < art::sauce_record_bytes) return;
  const auto opened = common::open_file(path);
  if (!opened.ok()) return;
  std::array<std::uint8_t, art::sauce_record_bytes> tail{};
  const auto sought = common::seek_file(opened.value, -static_cast<std::int32_t>(art::sauce_record_bytes),
                                        pc::SeekOrigin::end);
  const auto got = sought.ok() ? common::read_file(opened.value, tail) : pc::DosResult<std::uint16_t>{};
  common::close_file(opened.value);
  if (got.value != tail.size()) return;
  const art::SauceRead read = art::read_sauce(tail);
  if (!read.sauce) return;
  entry.title = read.sauce->title;
  entry.author = read.sauce->author;
  entry.group = read.sauce->group;
  entry.date = read.sauce->date;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string dos_path(const std::vector<std::string>& folder, std::string_view name) {
  std::string path;
  for (const auto& f : folder) path += f + "\\";
  return path + std::string(name);
}

std::vector<Entry> read_folder(const std::vector<std::string>& folder) {
  std::vector<Entry> entries;
  pc::FindArea area;
  for (auto error = common::find_first(dos_path(folder, "*.*"), pc::attribute_folder, area);
       error == pc::DosError::none; error = common::find_next(area)) {
    Entry e;
    e.name = area.name;
    e.folder = (area.attribute & pc::attribute_folder) != 0;
    e.size = area.size;
    entries.push_back(std::move(e));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return a.folder;
    const std::string la = lower(a.name), lb = lower(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  for (Entry& e : entries) {
    if (!e.folder) read_record(dos_path(folder, e.name), e);
  }
  return entries;
}

std::optional<std::uint32_t> read_baud(std::string_view digits) {
  std::uint32_t baud = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), baud);
  if (error != std::errc{} || end != digits.data() + digits.size() || baud < slowest_baud ||
      baud > fastest_baud) {
    return std::nullopt;
  }
  return baud;
}

std::uint32_t faster(std::uint32_t baud) {
  for (const std::uint32_t s : line_speeds) {
    if (s > baud) return s;
  }
  return fastest_baud;
}

std::uint32_t slower(std::uint32_t baud) {
  std::uint32_t found = slowest_baud;
  for (const std::uint32_t s : line_speeds) {
    if (s < baud) found = s;
  }
  return found;
}

Settings read_command_tail(std::string_view tail) {
  Settings settings;
  while (!tail.empty()) {
    const std::size_t space = tail.find(' ');
    const std::string_view word = tail.substr(0, space);
    tail = space == std::string_view::npos ? std::string_view{} : tail.substr(space + 1);
    if (word.starts_with("/B:") || word.starts_with("/b:")) {
      if (const auto baud = read_baud(word.substr(3))) settings.baud = *baud;
    } else if (word == no_hints_switch || word == "/n") {
      settings.hints = false;
    } else if (word == "/D" || word == "/d") {
      settings.dos = true;
    }
    if (word == "/T" || word == "/t") settings.glyphs_only = true;
    if (word == "/S" || word == "/s") settings.symbols_only = true;
  }
  return settings;
}

}  // namespace play
