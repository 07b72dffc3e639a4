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

namespace render_tool {

namespace {
int png_compression_level = 6;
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
    page_rows = static_cast<std::size_t>(std::bit_width(console.rows_touched()));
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
// libpng's writer state: the bytes so far, and whether it failed (libpng longjmps out of its error
// callback, so the functions that call it hold nothing with a destructor).
struct PngOut {
  std::vector<std::uint8_t> bytes;
  bool failed = false;
};

void append_bytes(png_structp png, png_bytep data, std::size_t n) {
  auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
  try {
    out->bytes.insert(out->bytes.end(), data, data + n);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

void flush_nothing(png_structp) {}

[[noreturn]] void on_write_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

bool write_indexed(png_structp png, png_infop info, const render::Image& image, png_const_colorp palette,
                   int entries, int depth, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
               depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, entries);
  // Measured on the pack's pieces: runs of one colour and glyph rows repeated down a cell compress best
  // unfiltered, and past level 6 zlib buys little for a lot of time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, png_compression_level);
  png_write_info(png, info);
  png_write_image(png, rows);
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
  // Rows packed to the bit depth, the leftmost pixel in the high bits.
  const auto width = static_cast<std::size_t>(image.width);
  const std::size_t row_bytes = depth == 4 ? (width + 1) / 2 : width;
  std::vector<std::uint8_t> packed;
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  if (depth == 4) {
    packed.assign(row_bytes * rows.size(), 0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
      const std::uint8_t* from = &image.pixels[y * width];
      std::uint8_t* to = &packed[y * row_bytes];
      for (std::size_t x = 0; x + 1 < width; x += 2) {
        to[x / 2] = static_cast<std::uint8_t>(from[x] << 4 | (from[x + 1] & 0x0F));
      }
      if (width % 2 != 0) to[width / 2] = static_cast<std::uint8_t>(from[width - 1] << 4);
      rows[y] = to;
    }
  } else {
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(&image.pixels[y * width]);
  }

  PngOut out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_write_error, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) png_set_write_fn(png, &out, append_bytes, flush_nothing);
  const bool written = info && write_indexed(png, info, image, palette.data(), entries, depth, rows.data());
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!written) throw std::runtime_error("cannot make the PNG");
  return std::move(out.bytes);
}

void write_png(const std::filesystem::path& path, const render::Image& image) {
  const std::vector<std::uint8_t> bytes = png_bytes(image);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error(path.string() + ": cannot write the PNG: " + std::strerror(errno));
}

}  // namespace render_tool
