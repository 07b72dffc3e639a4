#include "tools/render/picture.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>
#include <zopfli/deflate.h>
#include <zopfli/zopfli.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "tools/render/atomic_file.h"
#include "tools/render/pool.h"

namespace render_tool {

namespace {
// The parts of a tall picture at zlib's level 6, chosen by measure against one screen's libdeflate level
// 8 (2.15 us a row of 720 pixels on a screen of varied cells, 1.48 on the gallery's pieces): on a
// 57,520-row picture and on the gallery's pieces one after another, level 7 took 2.51 and 1.58 us a row
// (more than a screen's), level 6 1.93 and 1.29 for 0-8% more bytes; libdeflate on parts unprimed
// (its stream cannot be primed) gave 1-3% more bytes than level 6 at 7, the same cost as level 6 at 8.
constexpr int parts_compression_level = 6;
constexpr int whole_compression_level = 8;
// --smallest: zopfli, one iteration of its optimisation, each part primed with the 32 KiB before it.
// Measured on a screen and on 2 MB of the gallery's rows against libdeflate's level 12: 5% and 5.3%
// fewer bytes for 5 and 6 times its time (100 ms a screen); more iterations gained 0.6% for 3 and 7
// times the time again. A picture drawn once and kept is worth its floor.
constexpr int smallest_iterations = 1;

// Eight pixels of the 16 text colours to four bytes of two pixels each, the left one in the high nibble,
// with word arithmetic on a little-endian word: byte i, pixel i, goes to the high nibble, pixel i + 1
// comes down beside it, and the even bytes are gathered.
void to_nibbles(const std::uint8_t* pixels, std::uint8_t* out) {
  std::uint64_t v = 0;
  std::memcpy(&v, pixels, sizeof v);
  v &= 0x0F0F0F0F0F0F0F0FULL;
  std::uint64_t w = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FFULL;
  w = (w | (w >> 8)) & 0x0000FFFF0000FFFFULL;
  w = (w | (w >> 16)) & 0x00000000FFFFFFFFULL;
  const auto four = static_cast<std::uint32_t>(w);
  std::memcpy(out, &four, sizeof four);
}

// libpng's writer state: the bytes so far. libpng longjmps out of its error callback, so the functions
// between the jump and libpng hold nothing with a destructor.
struct PngOut {
  std::vector<std::uint8_t> bytes;
};

void append_bytes(png_structp png, png_bytep data, std::size_t n) {
  auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
  bool kept = true;
  try {
    out->bytes.insert(out->bytes.end(), data, data + n);
  } catch (const std::bad_alloc&) {
    kept = false;
  }
  if (!kept) png_error(png, "out of memory");
}

void flush_nothing(png_structp) {}

[[noreturn]] void on_write_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// One row of pixels packed to the bit depth, the leftmost pixel in the high bits.
void pack_row(const std::uint8_t* from, std::size_t width, int depth, std::uint8_t* to) {
  if (depth == 8) {
    std::memcpy(to, from, width);
    return;
  }
  std::size_t x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 8 <= width; x += 8) to_nibbles(from + x, to + x / 2);
  }
  for (; x + 1 < width; x += 2) to[x / 2] = static_cast<std::uint8_t>(from[x] << 4 | (from[x + 1] & 0x0F));
  if (width % 2 != 0) to[width / 2] = static_cast<std::uint8_t>(from[width - 1] << 4);
}

// A part of the picture's rows: the bytes the PNG filters and compresses (each row a filter byte, none,
// then its packed pixels), then their compressed form and checksum.
struct Part {
  std::unique_ptr<std::uint8_t[]> rows;
  std::size_t size = 0;
  std::vector<std::uint8_t> deflated;
  uLong adler = 1;
};

// Deflates a part of the zlib stream as a run of raw blocks: primed with the 32 KiB before it, as one
// stream would have them in its window, and ended at a byte boundary (a sync flush) unless it is the last,
// so that the parts joined are the one stream.
std::vector<std::uint8_t> deflate_part(std::span<const std::uint8_t> before,
                                       std::span<const std::uint8_t> rows, bool last) {
  z_stream z{};
  if (deflateInit2(&z, parts_compression_level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
  const std::size_t window = std::min<std::size_t>(before.size(), std::size_t{1} << MAX_WBITS);
  const int primed = window == 0 ? Z_OK
                                 : deflateSetDictionary(&z, before.data() + (before.size() - window),
                                                        static_cast<uInt>(window));
  std::vector<std::uint8_t> out;
  int status = primed;
  if (status == Z_OK) {
    std::size_t bound = deflateBound(&z, static_cast<uLong>(rows.size())) + 16;
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[bound]);
    z.next_in = const_cast<Bytef*>(rows.data());
    z.avail_in = static_cast<uInt>(rows.size());
    z.next_out = buffer.get();
    z.avail_out = static_cast<uInt>(bound);
    status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool complete =
        last ? status == Z_STREAM_END : (status == Z_OK && z.avail_in == 0 && z.avail_out > 0);
    if (complete) out.assign(buffer.get(), buffer.get() + (bound - z.avail_out));
    status = complete ? Z_OK : Z_BUF_ERROR;
  }
  deflateEnd(&z);
  if (status != Z_OK) throw std::runtime_error("cannot compress the PNG");
  return out;
}

// A part deflated by zopfli as deflate_part does it by zlib: its blocks with the 32 KiB before it as
// their window, ended (unless it is the last) by an empty stored block at a byte boundary, as zlib's
// sync flush ends its parts.
std::vector<std::uint8_t> zopfli_part(std::span<const std::uint8_t> before,
                                      std::span<const std::uint8_t> rows, bool last) {
  const std::size_t window = std::min<std::size_t>(before.size(), std::size_t{1} << MAX_WBITS);
  std::vector<std::uint8_t> input(window + rows.size());
  std::copy(before.end() - static_cast<std::ptrdiff_t>(window), before.end(), input.begin());
  std::copy(rows.begin(), rows.end(), input.begin() + static_cast<std::ptrdiff_t>(window));
  ZopfliOptions options;
  ZopfliInitOptions(&options);
  options.numiterations = smallest_iterations;
  unsigned char bit = 0;
  unsigned char* out = nullptr;
  std::size_t size = 0;
  ZopfliDeflatePart(&options, 2, last ? 1 : 0, input.data(), window, input.size(), &bit, &out, &size);
  std::vector<std::uint8_t> deflated(out, out + size);
  std::free(out);
  if (!last) {
    // BFINAL 0 and BTYPE 00 (stored) in the three bits after the last block, then the rest of the
    // byte, then the stored block's length 0 and its complement.
    // zopfli's `bit` is the bits taken of the last byte, 0 when it is full: a zero bit taken where
    // none is left begins a byte.
    for (int b = 0; b < 3; ++b) {
      if (bit == 0) deflated.push_back(0);
      bit = static_cast<unsigned char>((bit + 1) & 7);
    }
    deflated.insert(deflated.end(), {0x00, 0x00, 0xFF, 0xFF});
  }
  return deflated;
}

// The rows of a picture of one part (up to some 700 rows of 720 pixels in the text colours) compressed
// whole, by libdeflate. Measured on 19 pieces of one screen, against zlib's level 6 (0.51 ms a piece,
// 50.4 KB in all): libdeflate's level 6 is 0.22 ms and 9% larger, 7 is 0.34 ms and 1% smaller, 8 is
// 0.72 ms and 10% smaller, 9 is 0.97 ms and 14% smaller. Level 8 is taken for its size: a piece's PNG is
// then no larger than other renderers make at zlib's default (17 of the 19, the others within 0.7%),
// and the tool's whole run still takes less time than it did with zlib (it starts faster). libdeflate
// compresses only whole buffers, so the parts of a taller picture, each primed with the one before,
// are zlib's: on threads, the wall clock is the time of a part or two.
std::vector<std::uint8_t> deflate_whole(std::span<const std::uint8_t> rows,
                                        int level = whole_compression_level) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  if (compressor == nullptr) throw std::bad_alloc();
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor, rows.size());
  std::vector<std::uint8_t> out;
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[bound]);
  const std::size_t size =
      buffer ? libdeflate_zlib_compress(compressor, rows.data(), rows.size(), buffer.get(), bound) : 0;
  libdeflate_free_compressor(compressor);
  if (size == 0) throw std::runtime_error("cannot compress the PNG");
  out.assign(buffer.get(), buffer.get() + size);
  return out;
}

// The picture's rows in parts of about 256 KiB each, drawn and compressed apart (on several threads),
// each part's compression primed with the end of the part before: the same zlib stream however many
// threads, a few bytes larger than one compressed whole, in about the time of one part.
constexpr std::size_t part_bytes = 256 * 1024;
constexpr std::size_t band_bytes = 32 * 1024;

std::vector<std::uint8_t> zlib_stream(const Bands& picture, int depth, Pool* pool, bool smallest) {
  const auto width = static_cast<std::size_t>(picture.width);
  const std::size_t stride = 1 + (width * static_cast<std::size_t>(depth) + 7) / 8;
  std::size_t part_rows = std::max<std::size_t>(1, part_bytes / stride);
  const auto band = static_cast<std::size_t>(std::max(1, picture.band_rows));
  if (part_rows >= band) part_rows -= part_rows % band;
  const auto height = static_cast<std::size_t>(picture.height);
  const std::size_t count = (height + part_rows - 1) / part_rows;
  // The rows drawn at once: some 32 KiB of pixels, whole rows of cells where the picture has them.
  std::size_t band_rows = std::max<std::size_t>(1, band_bytes / std::max<std::size_t>(1, width));
  band_rows = band_rows >= band ? band_rows - band_rows % band : band;
  std::vector<Part> parts(count);
  // Each part is drawn, then compressed once the part before it is drawn: one task a part, taken in
  // order, so a task waits only for one begun before it, whose drawing waits for nothing. A part that
  // fails says so to the one after it, which then gives up.
  enum : int { drawing, drawn, failed };
  std::vector<std::atomic<int>> state(count);
  const auto draw_and_compress = [&](std::size_t k) {
    Part& part = parts[k];
    try {
      const std::size_t first = k * part_rows;
      const std::size_t rows = std::min(part_rows, height - first);
      part.size = rows * stride;
      part.rows.reset(new std::uint8_t[part.size]);
      // Drawn a few rows of cells at a time into a band that stays in the cache, packed into the part.
      render::Image scratch;
      for (std::size_t y = 0; y < rows; y += band_rows) {
        const std::size_t drawn_rows = std::min(band_rows, rows - y);
        const std::uint8_t* pixels =
            picture.draw(static_cast<int>(first + y), static_cast<int>(drawn_rows), scratch);
        for (std::size_t r = 0; r < drawn_rows; ++r) {
          std::uint8_t* row = &part.rows[(y + r) * stride];
          row[0] = PNG_FILTER_VALUE_NONE;
          pack_row(&pixels[r * width], width, depth, row + 1);
        }
      }
    } catch (...) {
      state[k].store(failed);
      state[k].notify_all();
      throw;
    }
    state[k].store(drawn);
    state[k].notify_all();
    if (count == 1 && !smallest) return;                                     // compressed whole below
    part.adler = adler32(1, part.rows.get(), static_cast<uInt>(part.size));  // one part: libdeflate's own
    std::span<const std::uint8_t> before;
    if (k > 0) {
      state[k - 1].wait(drawing);
      if (state[k - 1].load() == failed) return;
      before = std::span(parts[k - 1].rows.get(), parts[k - 1].size);
    }
    const std::span<const std::uint8_t> rows_of_part(part.rows.get(), part.size);
    part.deflated = smallest ? zopfli_part(before, rows_of_part, k + 1 == count)
                             : deflate_part(before, rows_of_part, k + 1 == count);
  };
  if (count == 1) {
    draw_and_compress(0);
  } else if (pool) {
    pool->run(count, count, draw_and_compress);
  } else {
    Pool own;
    own.run(count, count, draw_and_compress);
  }
  if (count == 1 && !smallest) return deflate_whole({parts[0].rows.get(), parts[0].size});
  // The zlib header of a 32 KiB window at one of the levels above the default, the parts, and the
  // checksum of the whole.
  std::size_t size = 6;
  for (const Part& p : parts) size += p.deflated.size();
  std::vector<std::uint8_t> stream;
  stream.reserve(size);
  stream.insert(stream.end(), {0x78, 0xDA});
  uLong adler = 1;
  for (const Part& p : parts) {
    stream.insert(stream.end(), p.deflated.begin(), p.deflated.end());
    adler = adler32_combine(adler, p.adler, static_cast<z_off_t>(p.size));
  }
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<std::uint8_t>(adler >> shift));
  return stream;
}

// The PNG's container, written by libpng: the header, the palette, the compressed rows as IDAT chunks
// of at most 1 MiB, the end.
constexpr std::size_t idat_bytes = std::size_t{1} << 20;

bool write_indexed(png_structp png, png_infop info, const Bands& picture, png_const_colorp palette,
                   int entries, int depth, const std::vector<std::uint8_t>& stream) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
               depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, entries);
  png_write_info(png, info);
  for (std::size_t at = 0; at < stream.size(); at += idat_bytes) {
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), stream.data() + at,
                    std::min(idat_bytes, stream.size() - at));
  }
  png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
  return true;
}
}  // namespace

Bands bands_of(const render::Image& image) {
  return {image.width, image.height, image.palette, 1, [&image](int first, int, render::Image&) {
            return &image.pixels[static_cast<std::size_t>(first) * static_cast<std::size_t>(image.width)];
          }};
}

std::vector<std::uint8_t> png_bytes(const Bands& picture, Pool* pool, bool smallest) {
  const int entries = static_cast<int>(picture.palette.size());
  const int depth = entries <= 16 ? 4 : 8;
  std::vector<png_color> palette(picture.palette.size());
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};
  }
  // Measured on the pack's pieces: unfiltered rows compress 15-40% smaller than with any of the filters
  // (runs of one colour, glyph rows repeated down a cell and across the page). zlib's level 7, for the
  // parts of a tall picture, is 8% smaller than its level 6 for 20% more time (on threads), level 8 17%
  // smaller for twice the time; the compression of one part is deflate_whole's.
  const std::vector<std::uint8_t> stream = zlib_stream(picture, depth, pool, smallest);

  PngOut out;
  out.bytes.reserve(stream.size() + 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_write_error, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) png_set_write_fn(png, &out, append_bytes, flush_nothing);
  const bool written = info && write_indexed(png, info, picture, palette.data(), entries, depth, stream);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!written) throw std::runtime_error("cannot make the PNG");
  return std::move(out.bytes);
}

std::vector<std::uint8_t> png_bytes(const render::Image& image) {
  return png_bytes(bands_of(image));
}

void write_png(const std::filesystem::path& path, const Bands& picture, Pool* pool, bool smallest) {
  const std::vector<std::uint8_t> bytes = png_bytes(picture, pool, smallest);
  AtomicFile file(path);
  file.write(bytes, "cannot write the PNG");
  file.commit("cannot write the PNG");
}

void write_png(const std::filesystem::path& path, const render::Image& image) {
  write_png(path, bands_of(image));
}

}  // namespace render_tool
