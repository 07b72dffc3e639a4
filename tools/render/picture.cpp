#include "tools/render/picture.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tools/render/atomic_file.h"

namespace render_tool {

namespace {
constexpr int png_compression_level = 6;
constexpr std::size_t row_bytes = pc::text_columns * 2;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

render::Image draw_rows(std::span<const std::uint8_t> rows, bool blink_on) {
  pc::Machine machine;
  machine.bios_set_mode(pc::mode_text);
  render::Image image;
  render::draw_text(rows, pc::text_columns, render::text_colours(machine), blink_on, image);
  return image;
}

render::Image render_ans(std::span<const std::uint8_t> text, bool whole, bool blink_on) {
  return draw_rows(ans_rows(text, whole), blink_on);
}

render::Image render_bin(std::span<const std::uint8_t> cells, bool whole, bool blink_on) {
  return draw_rows(bin_rows(cells, whole), blink_on);
}

std::vector<std::uint8_t> ans_rows(std::span<const std::uint8_t> text, bool whole) {
  pc::Machine machine;
  machine.bios_set_mode(pc::mode_text);
  pc::Video& video = machine.video();
  pc::Console console;
  std::vector<std::uint8_t> scrolled_off;

  if (whole) {
    console.on_scroll([&scrolled_off](std::span<const std::uint8_t> row) {
      scrolled_off.insert(scrolled_off.end(), row.begin(), row.end());
    });
  }
  console.write(text, video);

  std::vector<std::uint8_t> rows = scrolled_off;
  std::size_t page_rows = pc::text_rows;
  if (whole) {
    // The picture ends with the last row the art drew in, erased or cleared: rows that only the cursor
    // reached below it (a line feed or a wrap after the last glyph) are not part of it. It is never
    // shorter than the screen.
    page_rows = static_cast<std::size_t>(console.rows_touched_end());
    page_rows =
        std::max(page_rows, pc::text_rows - std::min<std::size_t>(pc::text_rows, rows.size() / row_bytes));
  }
  rows.insert(rows.end(), video.text_page.begin(),
              video.text_page.begin() + static_cast<std::ptrdiff_t>(page_rows * row_bytes));
  return rows;
}

std::vector<std::uint8_t> bin_rows(std::span<const std::uint8_t> cells, bool whole) {
  // Past the file's end (a ragged last row, or a short file on the text page) are the blanks of a fresh
  // text page.
  const std::size_t rows = whole ? std::max<std::size_t>(1, (cells.size() + row_bytes - 1) / row_bytes)
                                 : static_cast<std::size_t>(pc::text_rows);
  std::vector<std::uint8_t> bytes(rows * row_bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = i < cells.size() ? cells[i] : (i % 2 == 0 ? ' ' : pc::default_attribute);
  }
  return bytes;
}

std::string parse_keys(std::string_view escaped) {
  std::string keys;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      keys += escaped[i];
      continue;
    }
    const std::size_t at = i;
    if (++i >= escaped.size()) throw std::invalid_argument("a lone \\ at the end of the keys");
    switch (escaped[i]) {
      case 'x': {
        const int high = i + 1 < escaped.size() ? hex_digit(escaped[i + 1]) : -1;
        const int low = i + 2 < escaped.size() ? hex_digit(escaped[i + 2]) : -1;
        if (high < 0 || low < 0) {
          throw std::invalid_argument("\\x needs two hex digits, at offset " + std::to_string(at) +
                                      " of the keys");
        }
        keys += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      case '0':
        keys += '\0';
        break;
      case 'r':
        keys += '\r';
        break;
      case 'n':
        keys += '\n';
        break;
      case 't':
        keys += '\t';
        break;
      case 'e':
        keys += '\x1b';
        break;
      case '\\':
        keys += '\\';
        break;
      default:
        throw std::invalid_argument("unknown escape \\" + std::string(1, escaped[i]) + " at offset " +
                                    std::to_string(at) + " of the keys");
    }
  }
  return keys;
}

namespace {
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

bool write_indexed(png_structp png, png_infop info, const render::Image& image, png_const_colorp palette,
                   int entries, int depth, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
               depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, entries);
  // Measured on the pack's pieces: unfiltered rows compress 15-40% smaller than with any of the filters
  // (runs of one colour, glyph rows repeated down a cell and across the page), and zlib's level 6 is
  // the knee: level 7 saves 4% for 25% more time, level 9 12% for nearly five times the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, png_compression_level);
  png_write_info(png, info);
  const auto width = static_cast<std::size_t>(image.width);
  for (int y = 0; y < image.height; ++y) {
    pack_row(&image.pixels[static_cast<std::size_t>(y) * width], width, depth, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}
}  // namespace

std::vector<std::uint8_t> png_bytes(const render::Image& image) {
  const int entries = static_cast<int>(image.palette.size());
  const int depth = entries <= 16 ? 4 : 8;
  std::vector<png_color> palette(image.palette.size());
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {image.palette[i].r, image.palette[i].g, image.palette[i].b};
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width));

  PngOut out;
  out.bytes.reserve(64 * 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_write_error, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) png_set_write_fn(png, &out, append_bytes, flush_nothing);
  const bool written = info && write_indexed(png, info, image, palette.data(), entries, depth, row.data());
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!written) throw std::runtime_error("cannot make the PNG");
  return std::move(out.bytes);
}

void write_png(const std::filesystem::path& path, const render::Image& image) {
  const std::vector<std::uint8_t> bytes = png_bytes(image);
  AtomicFile file(path);
  file.write(bytes, "cannot write the PNG");
  file.commit("cannot write the PNG");
}

}  // namespace render_tool
