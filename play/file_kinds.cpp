// What a file is that the player draws no art of: pictures are shown (pictures.h); an archive the drive
// did not open, a program or data of no format the player knows are said in a line, where they were
// drawn as text (a ZIP's headers on the screen).
#include <algorithm>
#include <cstring>

#include "art/formats.h"
#include "art/readers.h"
#include "art/sauce.h"
#include "play/pictures.h"
#include "play/piece_screen.h"

namespace play {

namespace {

bool starts(std::span<const std::uint8_t> file, std::size_t at, std::string_view mark) {
  return file.size() >= at + mark.size() && std::memcmp(file.data() + at, mark.data(), mark.size()) == 0;
}

// Archives and programs by the marks their files start with.
std::optional<std::string> marked(std::span<const std::uint8_t> file) {
  struct Mark {
    std::size_t at;
    std::string_view bytes;
    const char* what;
  };
  static constexpr Mark marks[] = {
      {0, "PK\x03\x04", "a ZIP archive"},
      {0, "PK\x05\x06", "a ZIP archive"},
      {0, "Rar!\x1A\x07", "a RAR archive"},
      {0, "7z\xBC\xAF\x27\x1C", "a 7z archive"},
      {0, "\x1F\x8B", "a gzip stream"},
      {0, "BZh", "a bzip2 stream"},
      {0,
       "\xFD"
       "7zXZ",
       "an xz stream"},
      {0, "MSCF", "a CAB archive"},
      {257, "ustar", "a tar archive"},
      {0, "ARJ", "an ARJ archive"},
      {0, "\x60\xEA", "an ARJ archive"},
      {0, "MZ", "a DOS or Windows program"},
      {0,
       "\x7F"
       "ELF",
       "a Linux program"},
      {0, "%PDF", "a PDF document"},
  };
  for (const Mark& m : marks) {
    if (starts(file, m.at, m.bytes)) return std::string(m.what);
  }
  if (file.size() > 7 && file[2] == '-' && file[3] == 'l' && (file[4] == 'h' || file[4] == 'z') &&
      file[6] == '-')
    return std::string("an LHA archive");
  return std::nullopt;
}

// A text's bytes are printable, CP437's, or the controls a text uses (CR, LF, Tab, Escape, Backspace,
// form feed, the end-of-file byte): data has many others, NUL above all.
bool looks_like_data(std::span<const std::uint8_t> file) {
  const std::size_t n = std::min<std::size_t>(file.size(), 8192);
  if (n == 0) return false;
  std::size_t odd = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = file[i];
    if (b < 0x20 && b != '\r' && b != '\n' && b != '\t' && b != 0x1B && b != '\b' && b != '\f' && b != 0x1A &&
        b != 0x07)
      ++odd;
  }
  return odd * 20 > n;  // more than one byte in twenty
}

}  // namespace

std::string_view name_of(PictureFormat format) {
  switch (format) {
    case PictureFormat::png:
      return "PNG";
    case PictureFormat::gif:
      return "GIF";
    case PictureFormat::jpeg:
      return "JPEG";
  }
  return "picture";
}

std::optional<PictureFormat> picture_format(std::span<const std::uint8_t> file) {
  const auto starts = [&](std::string_view mark) {
    return file.size() >= mark.size() && std::memcmp(file.data(), mark.data(), mark.size()) == 0;
  };
  if (starts("\x89PNG\r\n\x1A\n")) return PictureFormat::png;
  if (starts("GIF87a") || starts("GIF89a")) return PictureFormat::gif;
  if (starts("\xFF\xD8\xFF")) return PictureFormat::jpeg;
  return std::nullopt;
}

std::optional<std::string> not_art(std::string_view name, std::span<const std::uint8_t> file) {
  // A file an art format claims (by its name, its mark or its SAUCE record) is art, whatever it holds.
  const art::Format format = art::format_of(name, file);
  const bool claimed = format != art::Format::ansi ||
                       art::has_extension(art::row_of(art::Format::ansi), art::extension_of(name));
  if (claimed || art::read_sauce(file).sauce) return std::nullopt;
  if (auto what = marked(file)) return what;
  if (looks_like_data(file)) return std::string("data of no art format the player knows");
  return std::nullopt;
}

}  // namespace play
