// Reading a content file whole, refusing by its kind and size before a byte is read.
#include <fstream>
#include <iterator>
#include <system_error>

#include "hosts/shown_name.h"
#include "tools/content_compiler/readers.h"

namespace content {

Bytes read_file(const std::filesystem::path& path) {
  const std::string name = hosts::shown_name(path.string());
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) throw Error(name + ": no such file");
  if (!std::filesystem::is_regular_file(status)) throw Error(name + ": not a file");
  // Refused by its size before a byte is read: a huge file would be read whole only to be refused.
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > largest_file) {
    throw Error(name + ": " + std::to_string(size) + " bytes, larger than any content file may be (" +
                std::to_string(largest_file) + ")");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(name + ": cannot be read");
  Bytes bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  if (in.bad()) throw Error(name + ": cannot be read");
  if (bytes.size() > largest_file) throw Error(name + ": larger than any content file may be");
  return bytes;
}

}  // namespace content
