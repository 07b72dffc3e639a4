// The list: the current folder's entries in a window over the screen, a bar on one of them, moved by
// the arrows, PgUp/PgDn, Home/End and the first letter of a name; Enter goes into a folder or shows a
// file, Escape goes up a folder or leaves at the top.
#include <algorithm>
#include <cctype>

#include "common/keys.h"
#include "common/platform.h"
#include "common/video.h"
#include "play/play.h"

namespace play {

namespace {

using namespace common::keys;

constexpr int first_row = 2;
constexpr int window_rows = pc::text_rows - 4;  // under the title and headings, above the record and hints
constexpr int record_row = pc::text_rows - 2;   // the whole SAUCE record of the entry under the bar
constexpr int hints_row = pc::text_rows - 1;

// The columns of an entry's row.
constexpr int name_column = 1, name_width = 20;
constexpr int title_column = 22, title_width = 24;
constexpr int author_column = 47, author_width = 14;
constexpr int group_column = 62, group_width = 10;
constexpr int size_column = 73, size_width = 7;
constexpr std::uint64_t mebibyte = 1024 * 1024;

// Bytes, then KiB, then MiB, each rounded up, so that every size DOS gives (up to 4 GiB less a byte) fits
// the column's seven characters.
std::string size_text(const Entry& e) {
  if (e.folder) return "<DIR>";
  const std::uint64_t bytes = e.size;
  if (bytes < 1'000'000) return grouped(e.size);
  const std::uint64_t kib = (bytes + 1023) / 1024;
  if (kib < 100'000) return grouped(static_cast<std::uint32_t>(kib)) + "K";
  return grouped(static_cast<std::uint32_t>((bytes + mebibyte - 1) / mebibyte)) + "M";
}

std::string right_aligned(const std::string& s, int width) {
  const auto w = static_cast<std::size_t>(width);
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// A column's text cut to its width with a mark (») in its last place where it is longer: the whole
// entry is on the row above the hints.
std::string fitted(std::string text, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (text.size() > w) text = text.substr(0, w - 1) + "\xAF";
  return text;
}

void put_entry(int row, const Entry& e, std::uint8_t attribute) {
  put_text(row, 0, "", attribute, pc::text_columns);
  put_text(row, name_column, fitted(shown_name(e.name) + (e.folder ? "\\" : ""), name_width), attribute,
           name_width);
  put_text(row, title_column, fitted(shown_name(e.title), title_width), attribute, title_width);
  put_text(row, author_column, fitted(shown_name(e.author), author_width), attribute, author_width);
  put_text(row, group_column, fitted(shown_name(e.group), group_width), attribute, group_width);
  put_text(row, size_column, right_aligned(size_text(e), size_width), attribute, size_width);
}

struct ListState {
  std::vector<std::string> folder;
  std::vector<Entry> entries;
  int bar = 0;  // the entry under the bar
  int top = 0;  // the entry on the window's first row

  void keep_bar_in_window() {
    const int count = static_cast<int>(entries.size());
    bar = std::clamp(bar, 0, std::max(0, count - 1));
    if (bar < top) top = bar;
    if (bar >= top + window_rows) top = bar - window_rows + 1;
    top = std::clamp(top, 0, std::max(0, count - window_rows));
  }
};

void draw(const ListState& s, bool at_top) {
  std::string where = "C:\\";
  for (const auto& f : s.folder) where += shown_name(f) + "\\";
  put_text(0, 0, " PLAY \xB3 " + where, title_attribute, pc::text_columns);
  const std::string count =
      std::to_string(s.entries.size()) + (s.entries.size() == 1 ? " entry " : " entries ");
  put_text(0, pc::text_columns - static_cast<int>(count.size()), count, title_attribute);

  put_text(1, 0, "", heading_attribute, pc::text_columns);
  put_text(1, name_column, "Name", heading_attribute);
  put_text(1, title_column, "Title", heading_attribute);
  put_text(1, author_column, "Author", heading_attribute);
  put_text(1, group_column, "Group", heading_attribute);
  put_text(1, size_column + size_width - 4, "Size", heading_attribute);

  for (int r = 0; r < window_rows; ++r) {
    const int i = s.top + r;
    if (i < static_cast<int>(s.entries.size())) {
      const Entry& e = s.entries[static_cast<std::size_t>(i)];
      put_entry(first_row + r, e, i == s.bar ? bar_attribute : e.folder ? folder_attribute : list_attribute);
    } else {
      put_text(first_row + r, 0, "", list_attribute, pc::text_columns);
    }
  }
  if (s.entries.empty()) put_text(first_row, name_column, "This folder is empty.", list_attribute);

  // The entry under the bar in full, as the columns cut it: "Title \xC4 by Author of Group, 1994-05-17".
  std::string record;
  if (!s.entries.empty()) {
    const Entry& e = s.entries[static_cast<std::size_t>(s.bar)];
    record = shown_name(e.title.empty() ? e.name : e.title);
    if (!e.author.empty()) record += " \xC4 by " + shown_name(e.author);
    if (!e.group.empty()) record += (e.author.empty() ? " \xC4 " : " of ") + shown_name(e.group);
    if (!e.date.empty()) record += ", " + date_text(e.date);
  }
  put_text(record_row, 0, " " + record, title_attribute, pc::text_columns);

  put_hints(hints_row, {{"\x18\x19", "Move"},
                        {"PgUp PgDn", "Page"},
                        {"A-Z", "Jump"},
                        {"Enter", "Show"},
                        {"Esc", at_top ? "Quit" : "Up"}});
}

// The entry after the bar (round to the top) whose name starts with `letter`, or the bar's own.
int jump(const ListState& s, char letter) {
  const int count = static_cast<int>(s.entries.size());
  const int wanted = std::tolower(static_cast<unsigned char>(letter));
  for (int step = 1; step <= count; ++step) {
    const int i = (s.bar + step) % count;
    const std::string& name = s.entries[static_cast<std::size_t>(i)].name;
    if (!name.empty() && std::tolower(static_cast<unsigned char>(name[0])) == wanted) return i;
  }
  return s.bar;
}

void enter_folder(ListState& s, std::vector<std::string> folder) {
  s.folder = std::move(folder);
  s.entries = read_folder(s.folder);
  s.bar = 0;
  s.top = 0;
}

// The next (or previous) file from `from`, round the list, or `from` where there is no other.
int next_file(const ListState& s, int from, int step) {
  const int count = static_cast<int>(s.entries.size());
  for (int k = 1; k < count; ++k) {
    const int i = ((from + step * k) % count + count) % count;
    if (!s.entries[static_cast<std::size_t>(i)].folder) return i;
  }
  return from;
}

}  // namespace

void browse(Settings& settings) {
  ListState s;
  enter_folder(s, {});
  // A single file named alone is shown at once, and leaving it leaves the player.
  if (s.entries.size() == 1 && !s.entries[0].folder) {
    common::hide_cursor();
    show_piece(s.folder, s.entries[0], settings, true);
    return;
  }
  // A single folder or archive named alone is the top of the list.
  std::size_t top_depth = 0;
  if (s.entries.size() == 1 && s.entries[0].folder) {
    enter_folder(s, {s.entries[0].name});
    top_depth = 1;
  }

  bool mode_set = false;  // a piece may leave another font, palette or blink behind
  for (;;) {
    if (!mode_set) {
      common::set_video_mode(pc::mode_text);
      common::hide_cursor();
      mode_set = true;
    }
    s.keep_bar_in_window();
    draw(s, s.folder.size() <= top_depth);
    const std::uint8_t key = common::wait_key();
    const int page = window_rows - 1;
    if (key == extended) {
      const std::uint8_t scan = common::wait_key();
      if (scan == scan_up) --s.bar;
      if (scan == scan_down) ++s.bar;
      if (scan == scan_page_up) s.bar -= page, s.top -= page;
      if (scan == scan_page_down) s.bar += page, s.top += page;
      if (scan == scan_home) s.bar = 0;
      if (scan == scan_end) s.bar = static_cast<int>(s.entries.size()) - 1;
      continue;
    }
    if (key == escape) {
      if (s.folder.size() <= top_depth) return;
      const std::string left = s.folder.back();
      s.folder.pop_back();
      enter_folder(s, s.folder);
      const auto found = std::find_if(s.entries.begin(), s.entries.end(),
                                      [&](const Entry& e) { return e.folder && e.name == left; });
      if (found != s.entries.end()) s.bar = static_cast<int>(found - s.entries.begin());
      s.top = s.bar - window_rows / 2;
      continue;
    }
    if (key == enter && !s.entries.empty()) {
      const Entry& chosen = s.entries[static_cast<std::size_t>(s.bar)];
      if (chosen.folder) {
        auto inside = s.folder;
        inside.push_back(chosen.name);
        enter_folder(s, std::move(inside));
        continue;
      }
      mode_set = false;
      for (;;) {
        const Leave leave = show_piece(s.folder, s.entries[static_cast<std::size_t>(s.bar)], settings, false);
        if (leave == Leave::quit) return;
        if (leave == Leave::list) break;
        s.bar = next_file(s, s.bar, leave == Leave::next ? 1 : -1);
      }
      continue;
    }
    if (std::isalnum(key) && !s.entries.empty()) s.bar = jump(s, static_cast<char>(key));
  }
}

}  // namespace play
