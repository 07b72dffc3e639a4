// Reading a content file whole, refusing by its kind and size before a byte is read.
#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/content_compiler/readers.h"

namespace content {

Bytes read_file(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) throw Error(path.string() + ": no such file");
  if (!std::filesystem::is_regular_file(status)) throw Error(path.string() + ": not a file");
  // Refused by its size before a byte is read: a huge file would be read whole only to be refused.
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > largest_file) {
    throw Error(path.string() + ": " + std::to_string(size) +
                " bytes, larger than any content file may be (" + std::to_string(largest_file) + ")");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path.string() + ": cannot be read");
  Bytes bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  if (in.bad()) throw Error(path.string() + ": cannot be read");
  if (bytes.size() > largest_file) throw Error(path.string() + ": larger than any content file may be");
  return bytes;
}

}  // namespace content
