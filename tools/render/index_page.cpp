#include "tools/render/index_page.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "pc/cp437.h"
#include "tools/render/atomic_file.h"
#include "tools/render/collection.h"

namespace render_tool {

namespace {

std::string utf8_of_cp437(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) pc::cp437::append_utf8(out, static_cast<std::uint8_t>(c));
  return out;
}

// Text as HTML shows it: the characters that mean markup escaped.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A path as a relative address: every byte but the unreserved ones and '/' percent-encoded, so that a
// name with '#', '?', a space or bytes that are not UTF-8 leads to its own file.
std::string address_of(const std::filesystem::path& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path.generic_string()) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  // A first name with a colon in it would read as a scheme.
  return out.find(':') == std::string::npos ? out : "./" + out;
}

// A file name as text: its bytes where they are UTF-8, else as code page 437, as DOS named them.
std::string name_text(const std::string& name) {
  bool ascii =
      std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? name : utf8_of_cp437(name);
}

std::string year_of(const std::string& date) {
  return date.size() >= 4 &&
                 std::all_of(date.begin(), date.begin() + 4, [](char c) { return c >= '0' && c <= '9'; })
             ? date.substr(0, 4)
             : std::string();
}

std::string date_text(const std::string& date) {
  if (date.size() != 8 || year_of(date).empty()) return date;
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

std::string size_text(std::uint64_t bytes) {
  char text[32];
  if (bytes < 10 * 1024) {
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  } else {
    std::snprintf(text, sizeof text, "%.0f KiB", static_cast<double>(bytes) / 1024);
  }
  return text;
}

constexpr const char* page_head = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>The collection</title>
<style>
body { background: #000; color: #aaa; font: 15px/1.4 monospace; margin: 1em 2em; }
h1 { color: #fff; font-size: 1.4em; }
h2 { color: #5ff; font-size: 1.2em; border-bottom: 1px solid #055; margin-top: 2em; }
h3 { color: #ff5; font-size: 1em; margin: 1.2em 0 0.4em; }
ul { list-style: none; margin: 0; padding: 0; display: flex; flex-wrap: wrap; gap: 1em; }
li { width: 240px; }
li img { display: block; max-width: 100%; border: 1px solid #333; image-rendering: pixelated; }
a { color: #5f5; }
.title { color: #fff; }
.facts { font-size: 0.85em; }
</style>
</head>
<body>
<h1>The collection</h1>
)";

}  // namespace

IndexEntry index_entry(const Source& source, const art::Piece& piece, const Bands& picture) {
  IndexEntry e;
  e.picture = source.picture;
  e.name = source.name == "-" ? "standard input" : source.name;
  if (piece.sauce) {
    e.title = utf8_of_cp437(piece.sauce->title);
    e.author = utf8_of_cp437(piece.sauce->author);
    e.group = utf8_of_cp437(piece.sauce->group);
    e.date = piece.sauce->date;
  }
  e.format = art::name_of(piece.format);
  e.size = source.size;
  e.columns = piece.width;
  e.rows = piece.height;
  e.width = picture.width;
  e.height = picture.height;
  return e;
}

std::string index_html(std::vector<IndexEntry> entries) {
  const auto key = [](const IndexEntry& e) {
    return std::make_tuple(e.picture.parent_path().generic_string(), e.group, year_of(e.date),
                           e.title.empty() ? e.name : e.title, e.name);
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const IndexEntry& a, const IndexEntry& b) { return key(a) < key(b); });
  std::string html = page_head;
  std::string folder;
  std::string heading;
  bool open_list = false;
  bool first = true;
  for (const IndexEntry& e : entries) {
    const std::string here = e.picture.parent_path().generic_string();
    const std::string year = year_of(e.date);
    const std::string group_year =
        (e.group.empty() ? "no group" : e.group) + " \xC2\xB7 " + (year.empty() ? "undated" : year);
    if (first || here != folder) {
      if (open_list) html += "</ul>\n";
      open_list = false;
      html += "<h2>" + escaped(here.empty() ? "(the named files)" : name_text(here)) + "</h2>\n";
      folder = here;
      heading.clear();
    }
    if (first || group_year != heading || !open_list) {
      if (open_list) html += "</ul>\n";
      html += "<h3>" + escaped(group_year) + "</h3>\n<ul>\n";
      heading = group_year;
      open_list = true;
    }
    first = false;
    const std::string link = address_of(e.picture);
    html += "<li><a href=\"" + link + "\">";
    if (!e.thumbnail.empty()) {
      html += "<img src=\"" + address_of(e.thumbnail) + "\" alt=\"" + escaped(name_text(e.name)) +
              "\" loading=\"lazy\">";
    }
    html +=
        "</a>\n<div class=\"title\">" + escaped(e.title.empty() ? name_text(e.name) : e.title) + "</div>\n";
    html += "<div class=\"facts\">";
    if (!e.title.empty()) html += escaped(name_text(e.name)) + "<br>";
    if (!e.author.empty()) html += "by " + escaped(e.author) + "<br>";
    if (!e.group.empty()) html += escaped(e.group) + "<br>";
    if (!e.date.empty()) html += escaped(date_text(e.date)) + "<br>";
    html += escaped(e.format) + ", " + std::to_string(e.columns) + "x" + std::to_string(e.rows) + ", " +
            size_text(e.size) + "<br><a href=\"" + link + "\">picture</a> " + std::to_string(e.width) + "x" +
            std::to_string(e.height) + "</div></li>\n";
  }
  if (open_list) html += "</ul>\n";
  html += "</body>\n</html>\n";
  return html;
}

void write_index_page(const std::filesystem::path& folder, const std::vector<IndexEntry>& entries) {
  const std::string html = index_html(entries);
  AtomicFile file(folder / "index.html");
  file.write({reinterpret_cast<const std::uint8_t*>(html.data()), html.size()},
             "cannot write the index page");
  file.commit("cannot write the index page");
}

}  // namespace render_tool
