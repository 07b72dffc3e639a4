// The index page of a collection drawn into a folder: one HTML file beside the pictures, with nothing
// fetched from elsewhere (its style is in the page, its pictures and thumbnails are the folder's own,
// reached by relative links), so that the folder can be browsed as it is, from a disk or a server.
// The pieces are grouped by folder, then by their SAUCE group and year, each shown as its thumbnail
// with its title, author, group, date, format and size, and a link to its picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "art/piece.h"
#include "tools/render/picture.h"

namespace render_tool {

struct Source;

struct IndexEntry {
  std::filesystem::path picture;    // below the folder
  std::filesystem::path thumbnail;  // the same, or empty
  std::string name;                 // the file's own name, as the file system has it
  std::string title;                // SAUCE's fields as UTF-8, empty where unsaid
  std::string author;
  std::string group;
  std::string date;  // CCYYMMDD as SAUCE gives it
  std::string format;
  std::uint64_t size = 0;  // the file's bytes
  int columns = 0;
  int rows = 0;
  int width = 0;  // the picture's pixels
  int height = 0;
};

IndexEntry index_entry(const Source& source, const art::Piece& piece, const Bands& picture);

// The page's HTML for the entries, in the order it shows them.
std::string index_html(std::vector<IndexEntry> entries);
// DIR/index.html; throws std::runtime_error when it cannot be written.
void write_index_page(const std::filesystem::path& folder, const std::vector<IndexEntry>& entries);

}  // namespace render_tool
