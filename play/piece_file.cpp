// A piece's file read through DOS's file services, in chunks, as a DOS viewer read it; a file past the
// player's largest, or one DOS cannot open, is a failure to say.
#include <algorithm>

#include "common/platform.h"
#include "play/piece_screen.h"

namespace play {

namespace {
constexpr std::uint16_t read_chunk = 32768;
}  // namespace

Loaded load(const std::string& path, std::uint32_t size) {
  Loaded loaded;
  if (size > largest_file) {
    loaded.failure = "The file is " + grouped(size) + " bytes: the player reads files of up to " +
                     grouped(largest_file) + ".";
    return loaded;
  }
  const auto opened = common::open_file(path);
  if (!opened.ok()) {
    loaded.failure =
        "The file cannot be opened (DOS error " + std::to_string(static_cast<int>(opened.error)) + ").";
    return loaded;
  }
  loaded.bytes.resize(size);
  std::size_t got = 0;
  while (got < loaded.bytes.size()) {
    const std::size_t n = std::min<std::size_t>(read_chunk, loaded.bytes.size() - got);
    const auto read = common::read_file(opened.value, std::span(loaded.bytes).subspan(got, n));
    if (!read.ok() || read.value == 0) break;
    got += read.value;
  }
  common::close_file(opened.value);
  loaded.bytes.resize(got);
  return loaded;
}

}  // namespace play
