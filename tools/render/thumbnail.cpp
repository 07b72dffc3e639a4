#include "tools/render/thumbnail.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

#include "tools/render/atomic_file.h"

namespace render_tool {

namespace {

static_assert(sizeof(render::Rgb8) == 3, "a thumbnail's row is its pixels' bytes");

// libpng's writer state: the bytes so far. libpng longjmps out of its error callback, so the functions
// between the jump and libpng hold nothing with a destructor.
struct PngOut {
  std::vector<std::uint8_t> bytes;
  bool full = false;
};

void append_bytes(png_structp png, png_bytep data, std::size_t n) {
  auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
  try {
    out->bytes.insert(out->bytes.end(), data, data + n);
  } catch (const std::bad_alloc&) {
    out->full = true;
  }
  if (out->full) png_error(png, "out of memory");
}

void flush_nothing(png_structp) {}

[[noreturn]] void on_write_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

bool write_rgb(png_structp png, png_infop info, const Thumbnail& t) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(t.width), static_cast<png_uint_32>(t.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < t.height; ++y) {
    const auto* row = reinterpret_cast<png_const_bytep>(&t.pixels[static_cast<std::size_t>(y) * t.width]);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

Thumbnail thumbnail_of(const Bands& picture, int width) {
  Thumbnail t;
  t.width = std::clamp(width, 1, std::max(1, picture.width));
  t.height = std::max(1, static_cast<int>(static_cast<long long>(picture.height) * t.width / picture.width));
  const auto w = static_cast<std::size_t>(t.width);
  // The sums of the colours each thumbnail pixel covers in a row of the thumbnail, and how many.
  std::vector<std::uint64_t> sums(w * 3);
  std::vector<std::uint32_t> counts(w);
  std::vector<int> column_of(static_cast<std::size_t>(picture.width));
  for (int x = 0; x < picture.width; ++x) {
    column_of[static_cast<std::size_t>(x)] =
        static_cast<int>(static_cast<long long>(x) * t.width / picture.width);
  }
  t.pixels.resize(w * static_cast<std::size_t>(t.height));
  const auto row_of = [&](int y) {
    return static_cast<int>(static_cast<long long>(y) * t.height / picture.height);
  };
  const auto put_row = [&](int row) {
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint64_t n = std::max<std::uint64_t>(1, counts[x]);
      t.pixels[static_cast<std::size_t>(row) * w + x] = {static_cast<std::uint8_t>(sums[3 * x] / n),
                                                         static_cast<std::uint8_t>(sums[3 * x + 1] / n),
                                                         static_cast<std::uint8_t>(sums[3 * x + 2] / n)};
    }
    std::fill(sums.begin(), sums.end(), 0);
    std::fill(counts.begin(), counts.end(), 0);
  };
  const int band = std::max(1, picture.band_rows) * std::max(1, 64 / std::max(1, picture.band_rows));
  render::Image scratch;
  int row = 0;
  for (int first = 0; first < picture.height; first += band) {
    const int count = std::min(band, picture.height - first);
    const std::uint8_t* pixels = picture.draw(first, count, scratch);
    for (int y = 0; y < count; ++y) {
      const int to = row_of(first + y);
      if (to != row) put_row(row), row = to;
      const std::uint8_t* line =
          pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
      for (int x = 0; x < picture.width; ++x) {
        const render::Rgb8 c = picture.palette[line[x]];
        const auto at = static_cast<std::size_t>(column_of[static_cast<std::size_t>(x)]);
        sums[3 * at] += c.r;
        sums[3 * at + 1] += c.g;
        sums[3 * at + 2] += c.b;
        ++counts[at];
      }
    }
  }
  put_row(row);
  return t;
}

void write_thumbnail(const std::filesystem::path& path, const Bands& picture, int width) {
  const Thumbnail t = thumbnail_of(picture, width);
  PngOut out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_write_error, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) png_set_write_fn(png, &out, append_bytes, flush_nothing);
  const bool written = info && write_rgb(png, info, t);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!written) throw std::runtime_error("cannot make the thumbnail");
  AtomicFile file(path);
  file.write(out.bytes, "cannot write the thumbnail");
  file.commit("cannot write the thumbnail");
}

}  // namespace render_tool
