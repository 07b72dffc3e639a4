#include "hosts/terminal/kitty.h"

#include <zlib.h>

#include <array>
#include <vector>

#include "hosts/terminal/sequences.h"

namespace hosts::terminal::kitty {

namespace {

constexpr std::size_t chunk = 4096;  // the most base64 one escape code may carry

void append_base64(std::string& out, const unsigned char* data, std::size_t size) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < size; i += 3) {
    const std::uint32_t n = (std::uint32_t{data[i]} << 16) |
                            (i + 1 < size ? std::uint32_t{data[i + 1]} << 8 : 0) |
                            (i + 2 < size ? data[i + 2] : 0);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < size ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < size ? digits[n & 63] : '=';
  }
}

// The box's pixels as RGB, compressed and in base64.
std::string payload(const ImagePixels& pixels, const render::DacColours& colours, PixelBox box) {
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(box.width * box.height * 3));
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) {
      const render::Rgb8 c = colours[pixels.row(y)[x]];
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  uLongf size = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(size);
  // The quickest level: a picture of few colours packs well at any level, and a frame is due each
  // retrace.
  compress2(packed.data(), &size, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED);
  std::string out;
  append_base64(out, packed.data(), size);
  return out;
}

// One command: its keys on the first of the escape codes its payload needs, m=1 on all but the last.
std::string command(const std::string& keys, const std::string& data) {
  std::string out;
  for (std::size_t at = 0; at < data.size() || at == 0; at += chunk) {
    const bool last = at + chunk >= data.size();
    out +=
        at == 0 ? std::string(seq::kitty_graphics) + keys + ",m=" : std::string(seq::kitty_graphics) + "m=";
    out += last ? '0' : '1';
    out += ';';
    out.append(data, at, chunk);
    out += seq::string_terminator;
  }
  return out;
}

}  // namespace

std::string show(const ImagePixels& pixels, const render::DacColours& colours, PictureArea area) {
  // Placed without moving the cursor (an image on the last row must not scroll), no reply asked for.
  const std::string keys = "a=T,C=1,q=2,f=24,o=z,s=" + std::to_string(pixels.width) +
                           ",v=" + std::to_string(pixels.height) + ",i=" + std::to_string(image_id) +
                           ",c=" + std::to_string(area.columns) + ",r=" + std::to_string(area.rows);
  return command(keys, payload(pixels, colours, {0, 0, pixels.width, pixels.height}));
}

std::string edit(const FramePixels& pixels, const render::DacColours& colours, PixelBox box) {
  // The image's first frame edited in place, the new pixels replacing the old (X=1).
  const std::string keys = "a=f,r=1,X=1,q=2,f=24,o=z,i=" + std::to_string(image_id) +
                           ",x=" + std::to_string(box.x) + ",y=" + std::to_string(box.y) +
                           ",s=" + std::to_string(box.width) + ",v=" + std::to_string(box.height);
  return command(keys, payload(pixels, colours, box));
}

}  // namespace hosts::terminal::kitty
