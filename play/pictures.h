// Pictures a pack holds beside its art (a PNG, GIF or JPEG of a group's logo, a scan, a screenshot),
// shown as a DOS viewer of them showed them: in the VGA's mode 0x13, scaled to fit its 320x200 at the
// monitor's 4:3 and its colours brought to the DAC's 256 (libimagequant), the border black. Decoded by
// the formats' own libraries (libpng, giflib, libjpeg), each within a size checked before the pixels are
// read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace play {

enum class PictureFormat : std::uint8_t { png, gif, jpeg };
std::string_view name_of(PictureFormat format);

// The picture format a file's first bytes say, if they say one.
std::optional<PictureFormat> picture_format(std::span<const std::uint8_t> file);

// Pictures past this many pixels are refused before they are decoded.
inline constexpr std::uint64_t largest_picture_pixels = 16ull << 20;  // 4096 x 4096, 48 MiB of RGB

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top first
};

struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The picture's pixels; PictureError where the file is damaged, too large, or a format this build
// does not decode (the web page's).
DecodedPicture decode_picture(std::span<const std::uint8_t> file, PictureFormat format);

// The picture for mode 0x13: 320x200 indices and the DAC's 256 entries of 6 bits (entry 0 black, the
// border), the picture centred at its own shape on a 4:3 screen.
struct ScreenPicture {
  std::vector<std::uint8_t> pixels;  // 320 x 200
  std::array<std::uint8_t, 768> palette{};
};
ScreenPicture fit_to_screen(const DecodedPicture& picture);

}  // namespace play
