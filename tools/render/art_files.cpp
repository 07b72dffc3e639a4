// The art files named, read; and what each holds, printed (--info).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "art/readers.h"
#include "hosts/shown_name.h"
#include "tools/render/collection.h"
#include "tools/render/info.h"
#include "tools/render/jobs.h"

namespace render_tool {

content::Bytes file_bytes(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) throw content::Error(shown(file) + ": no such file");
  if (!std::filesystem::is_regular_file(status)) throw content::Error(shown(file) + ": not a file");
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > content::largest_file) {
    throw Refusal(shown(file) + ": " + std::to_string(size) + " bytes, larger than the " +
                  std::to_string(content::largest_file >> 20) + " MiB a file may be");
  }
  return content::read_file(file);
}

namespace {
// Everything left to read of a descriptor, refused past `most` bytes.
std::string read_all(int fd, std::size_t most, const std::string& what) {
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw content::Error(what + ": cannot be read");
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > most)
      throw Refusal(what + ": larger than the " + std::to_string(most >> 20) + " MiB it may be");
  }
}

// A list of paths may name a million files and more.
constexpr std::size_t largest_list = std::size_t{1} << 30;
}  // namespace

content::Bytes standard_input_bytes() {
  const std::string bytes = read_all(STDIN_FILENO, content::largest_file, "standard input");
  return {bytes.begin(), bytes.end()};
}

std::string list_text(const std::filesystem::path& list) {
  if (list == standard_input_name) return read_all(STDIN_FILENO, largest_list, "standard input");
  const int fd = ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw content::Error(shown(list) + ": " + std::strerror(errno));
  try {
    std::string text = read_all(fd, largest_list, shown(list));
    ::close(fd);
    return text;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

art::Piece read_piece(const Options& o, const std::string& name, const std::string& shown_as,
                      const content::Bytes& bytes) {
  try {
    return art::read_piece(name, bytes, o.columns, o.look.rules);
  } catch (const art::Error& e) {
    throw Refusal(hosts::shown_name(shown_as) + ": " + e.what());
  }
}

art::Piece read_piece(const Options& o, const Source& source, const content::Bytes& bytes) {
  return read_piece(o, source.name, source.shown, bytes);
}

int print_info(const Options& o) {
  int failed = 0;
  for (const auto& file : o.files) {
    try {
      const art::Piece piece = read_piece(o, file.string(), file.string(), file_bytes(file));
      const render_tool::PieceStyle style = render_tool::style_of(piece, o.look);
      std::cout << (o.json ? render_tool::info_json(file.string(), piece, style)
                           : render_tool::info_text(file.string(), piece, style));
    } catch (const std::exception& e) {
      std::cerr << tool_name() << ": " << said_of(e) << "\n";
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace render_tool
