// The content compiler's output: the C++ sources of the programs' records, made from the content files
// through the readers (readers.h), each record's bytes written out as an array, one row of 16 a line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct ViewerFiles {
  std::filesystem::path menu;
  std::filesystem::path catalogue;
  std::vector<std::filesystem::path> pieces;  // in any order: their file names sorted give catalogue order
};
std::string viewer_source(const ViewerFiles& files);
std::string advert_source(const std::filesystem::path& screen_1, const std::filesystem::path& screen_2);
std::string intro_source(const std::filesystem::path& picture_a, const std::filesystem::path& picture_b);

// Writes `text` beside `out` and renames it into place, so `out` is either complete or untouched.
void write_atomically(const std::filesystem::path& out, std::string_view text);

}  // namespace content
