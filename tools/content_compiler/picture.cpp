// Pictures: indexed PNG files read through libpng into the pixels and palette of a mode 0x13 screen.
//
// libpng reports a broken file by longjmp from its error callback. Only the two small functions that call
// into libpng set the jump, and nothing with a destructor lives between them and libpng, so the jump
// skips no C++ clean-up; the reason it gave is kept in the Reader and thrown as an Error afterwards.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "pc/dac.h"
#include "tools/content_compiler/readers.h"

namespace content {

namespace {

constexpr std::size_t signature_bytes = 8;
constexpr std::size_t largest_palette = pc::Dac::entries;
constexpr std::size_t width = pc::graphics_width;
constexpr std::size_t height = pc::graphics_height;
constexpr std::size_t palette_at = pc::frame_buffer_bytes;  // in the record, after the pixels

// What libpng's callbacks share with us: the file being read and the last error it reported.
struct Reader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
  char error[256] = {};
};

void read_bytes(png_structp png, png_bytep out, std::size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (n > r->size - r->at) png_error(png, "the file ends inside a chunk");
  std::memcpy(out, r->data + r->at, n);
  r->at += n;
}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* r = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(r->error, sizeof r->error, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // ancillary trouble (a bad gamma, say) changes no pixel

bool read_header(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  return true;
}

bool read_pixels(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_packing(png);  // indices of 1, 2 or 4 bits to a byte each
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// The image data a 320x200 picture can need at most: a filter byte and 320 bytes a row, stored without
// compression (5 bytes a 64 KiB block, the stream's own 6), twice over for any encoder's overhead and for
// interlacing. More is a "bomb" whose pixels would be inflated only to be thrown away.
constexpr std::size_t largest_image_data = 2 * ((width + 1) * height + 1024);
// The largest ancillary chunk libpng may hold in memory (text, profiles): paint programs write far less.
constexpr png_alloc_size_t largest_chunk = 1 << 20;

struct Chunks {
  std::size_t palette_entries = 0;  // of the PLTE chunk, 0 without one
  std::size_t image_data = 0;       // the IDAT chunks' bytes together
};

std::uint32_t big_endian(std::span<const std::uint8_t> file, std::size_t at) {
  return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 |
         std::uint32_t{file[at + 2]} << 8 | file[at + 3];
}

// The chunks walked before libpng reads any: what libpng would refuse without saying why (a PLTE of more
// than 256 entries), and what it would spend memory or time on (a chunk that claims more than the file
// holds, image data far past the picture) are refused first, by offset.
Chunks walk_chunks(const std::string& name, std::span<const std::uint8_t> file) {
  Chunks chunks;
  std::size_t at = signature_bytes;
  while (at + 8 <= file.size()) {
    const std::size_t length = big_endian(file, at);
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    if (length > file.size() - at - 8) {
      throw Error(name + ": byte offset " + std::to_string(at) + ": the " + type + " chunk claims " +
                  std::to_string(length) + " bytes, more than the file holds");
    }
    if (type == "PLTE") chunks.palette_entries = length / 3;
    if (type == "IDAT") {
      chunks.image_data += length;
      if (chunks.image_data > largest_image_data) {
        throw Error(name + ": byte offset " + std::to_string(at) + ": image data past the " +
                    std::to_string(largest_image_data) + " bytes a " + std::to_string(width) + "x" +
                    std::to_string(height) + " picture can need");
      }
    }
    if (type == "IEND") break;
    at += 12 + length;
  }
  return chunks;
}

struct PngDeleter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngDeleter() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

const char* colour_type_name(int type) {
  switch (type) {
    case PNG_COLOR_TYPE_GRAY:
      return "greyscale";
    case PNG_COLOR_TYPE_RGB:
      return "RGB colour";
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return "greyscale with alpha";
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return "RGB colour with alpha";
    default:
      return "an unknown colour type";
  }
}

}  // namespace

PictureRecord picture_of(const std::string& name, std::span<const std::uint8_t> file) {
  if (file.size() < signature_bytes || png_sig_cmp(file.data(), 0, signature_bytes) != 0) {
    throw Error(name + ": not a PNG file (it does not start with the PNG signature)");
  }
  if (const std::size_t entries = walk_chunks(name, file).palette_entries; entries > largest_palette) {
    throw Error(name + ": a palette of " + std::to_string(entries) + " entries: a picture has at most " +
                std::to_string(largest_palette) + " colours, one DAC entry each");
  }

  Reader reader{file.data(), file.size(), 0};
  PngDeleter handles;
  handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
  if (handles.png == nullptr) throw Error(name + ": cannot start reading the PNG");
  handles.info = png_create_info_struct(handles.png);
  if (handles.info == nullptr) throw Error(name + ": cannot start reading the PNG");
  png_structp png = handles.png;
  png_infop info = handles.info;
  png_set_read_fn(png, &reader, read_bytes);
  png_set_chunk_malloc_max(png, largest_chunk);
  png_set_user_limits(png, 1u << 14, 1u << 14);  // far past 320x200, which is checked below by name
  // A pixel past the end of a short palette shows the black it is padded with.
  png_set_check_for_invalid_index(png, 0);

  const auto broken = [&] { return Error(name + ": not a readable PNG file: " + reader.error); };
  if (!read_header(png, info)) throw broken();

  const png_uint_32 png_width = png_get_image_width(png, info);
  const png_uint_32 png_height = png_get_image_height(png, info);
  if (png_width != width || png_height != height) {
    throw Error(name + ": " + std::to_string(png_width) + "x" + std::to_string(png_height) +
                " pixels: a picture is " + std::to_string(width) + "x" + std::to_string(height) +
                ", the mode 0x13 screen");
  }
  const int colour_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  const bool grey_bytes = colour_type == PNG_COLOR_TYPE_GRAY && bit_depth == 8;
  if (colour_type != PNG_COLOR_TYPE_PALETTE && !grey_bytes) {
    throw Error(name + ": " + colour_type_name(colour_type) + " (" + std::to_string(bit_depth) +
                " bits a sample): a picture must be indexed (a palette of at most " +
                std::to_string(largest_palette) + " colours) or 8-bit greyscale");
  }

  PictureRecord record{};
  if (grey_bytes) {
    for (std::size_t i = 0; i < largest_palette; ++i) {
      const std::uint8_t level = dac_component(static_cast<std::uint8_t>(i));
      std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(palette_at + 3 * i), 3, level);
    }
  } else {
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries) == 0 || entries <= 0) {
      throw Error(name + ": an indexed PNG without its palette");
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(entries); ++i) {
      const std::size_t at = palette_at + 3 * i;
      record[at] = dac_component(palette[i].red);
      record[at + 1] = dac_component(palette[i].green);
      record[at + 2] = dac_component(palette[i].blue);
    }
  }

  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < height; ++y) rows[y] = record.data() + y * width;
  if (!read_pixels(png, info, rows.data())) throw broken();
  return record;
}

}  // namespace content
