// The art files named, read; and what each holds, printed (--info).
#include <unistd.h>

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

content::Bytes standard_input_bytes() {
  content::Bytes bytes;
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw content::Error("standard input: cannot be read");
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > content::largest_file) {
      throw Refusal("standard input: larger than the " + std::to_string(content::largest_file >> 20) +
                    " MiB a file may be");
    }
  }
  return bytes;
}

std::string text_of(const content::Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

art::Piece read_piece(const Options& o, const std::string& name, const std::string& shown_as,
                      const content::Bytes& bytes) {
  try {
    return art::read_piece(name, bytes, o.columns);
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
