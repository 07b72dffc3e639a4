#include "play/pictures.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace play {

namespace {

constexpr int screen_width = 320;
constexpr int screen_height = 200;

void check_size(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) throw PictureError("a picture of no pixels");
  if (width * height > largest_picture_pixels)
    throw PictureError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels, more than the player decodes");
}

// --- PNG, through libpng's simplified API -------------------------------------------------------------

DecodedPicture decode_png(std::span<const std::uint8_t> file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
    throw PictureError(std::string("a damaged PNG (") + image.message + ")");
  const auto fail = [&] {
    const std::string why = image.message;
    png_image_free(&image);
    throw PictureError("a damaged PNG (" + why + ")");
  };
  try {
    check_size(image.width, image.height);
  } catch (...) {
    png_image_free(&image);
    throw;
  }
  image.format = PNG_FORMAT_RGB;
  DecodedPicture out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  // Transparency over black, the screen's border.
  const png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, out.rgb.data(), 0, nullptr)) fail();
  return out;
}

// --- GIF, its first frame -------------------------------------------------------------------------------

struct GifSource {
  std::span<const std::uint8_t> file;
  std::size_t at = 0;
};

int read_gif(GifFileType* gif, GifByteType* into, int n) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  const std::size_t count =
      std::min<std::size_t>(static_cast<std::size_t>(n), source->file.size() - source->at);
  std::memcpy(into, source->file.data() + source->at, count);
  source->at += count;
  return static_cast<int>(count);
}

// giflib's words for an error, which it has not for every code.
std::string gif_why(int error) {
  const char* why = GifErrorString(error);
  return why ? why : "unreadable";
}

// The first image, read record by record: its size is checked against the screen's before a row of it
// is read (DGifSlurp would allocate whatever an image's header claims).
DecodedPicture decode_gif(std::span<const std::uint8_t> file) {
  GifSource source{file};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, read_gif, &error);
  if (!gif) throw PictureError("a damaged GIF (" + gif_why(error) + ")");
  struct Closer {
    GifFileType* gif;
    ~Closer() {
      int e = 0;
      DGifCloseFile(gif, &e);
    }
  } closer{gif};
  check_size(static_cast<std::uint64_t>(std::max(gif->SWidth, 0)),
             static_cast<std::uint64_t>(std::max(gif->SHeight, 0)));
  const auto damaged = [&] { return PictureError("a damaged GIF (" + gif_why(gif->Error) + ")"); };
  DecodedPicture out{gif->SWidth, gif->SHeight, {}};
  out.rgb.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3, 0);
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) != GIF_OK) throw damaged();
    if (record == TERMINATE_RECORD_TYPE) throw PictureError("a GIF with no picture in it");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) throw damaged();
      while (block) {
        GraphicsControlBlock gcb{};
        if (code == GRAPHICS_EXT_FUNC_CODE && DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
          transparent = gcb.TransparentColor;
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) throw damaged();
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) != GIF_OK) throw damaged();
    const GifImageDesc& d = gif->Image;
    if (d.Width <= 0 || d.Height <= 0 || d.Width > out.width || d.Height > out.height)
      throw PictureError("a GIF whose picture does not lie on its screen");
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
    // An interlaced picture's rows come in four passes.
    std::vector<int> rows;
    if (d.Interlace) {
      for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = first; y < d.Height; y += step) rows.push_back(y);
    } else {
      for (int y = 0; y < d.Height; ++y) rows.push_back(y);
    }
    for (const int y : rows) {
      if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) throw damaged();
      const int sy = d.Top + y;
      for (int x = 0; x < d.Width; ++x) {
        const int sx = d.Left + x;
        const int index = line[static_cast<std::size_t>(x)];
        if (sx < 0 || sy < 0 || sx >= out.width || sy >= out.height) continue;
        if (index == transparent || !map || index >= map->ColorCount) continue;
        std::uint8_t* p =
            out.rgb.data() + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(out.width) +
                              static_cast<std::size_t>(sx)) *
                                 3;
        p[0] = map->Colors[index].Red;
        p[1] = map->Colors[index].Green;
        p[2] = map->Colors[index].Blue;
      }
    }
    return out;
  }
}

// --- JPEG, through libjpeg with its errors turned from exit() into an exception ----------------------

struct JpegError {
  jpeg_error_mgr manager{};
  std::jmp_buf back{};
  char message[JMSG_LENGTH_MAX] = {};
};

DecodedPicture decode_jpeg(std::span<const std::uint8_t> file) {
  jpeg_decompress_struct jpeg{};
  JpegError error;
  jpeg.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = [](j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->back, 1);
  };
  error.manager.output_message = [](j_common_ptr) {};  // warnings are not printed
  // What the decoding fills lives on the heap, its owner set before the jump's mark and never after,
  // so that a jump back leaves nothing indeterminate.
  const auto out = std::make_unique<DecodedPicture>();
  if (setjmp(error.back) != 0) {
    jpeg_destroy_decompress(&jpeg);
    throw PictureError(std::string("a damaged JPEG (") + error.message + ")");
  }
  jpeg_create_decompress(&jpeg);
  jpeg_mem_src(&jpeg, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&jpeg, TRUE);
  const std::uint64_t width = jpeg.image_width, height = jpeg.image_height;
  if (width == 0 || height == 0 || width * height > largest_picture_pixels) {
    jpeg_destroy_decompress(&jpeg);
    check_size(width, height);
  }
  jpeg.out_color_space = JCS_RGB;
  jpeg_start_decompress(&jpeg);
  out->width = static_cast<int>(jpeg.output_width);
  out->height = static_cast<int>(jpeg.output_height);
  out->rgb.resize(static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height) * 3);
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW row = out->rgb.data() +
                   static_cast<std::size_t>(jpeg.output_scanline) * static_cast<std::size_t>(out->width) * 3;
    jpeg_read_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
  return std::move(*out);
}

}  // namespace

DecodedPicture decode_picture(std::span<const std::uint8_t> file, PictureFormat format) {
  switch (format) {
    case PictureFormat::png:
      return decode_png(file);
    case PictureFormat::gif:
      return decode_gif(file);
    case PictureFormat::jpeg:
      return decode_jpeg(file);
  }
  throw PictureError("no such picture format");
}

ScreenPicture fit_to_screen(const DecodedPicture& picture) {
  // The 320x200 screen shows 4:3: in square units it is 320 x 240. The picture at its own shape, as
  // large as fits, centred.
  const double scale = std::min(320.0 / picture.width, 240.0 / picture.height);
  const int width = std::clamp(static_cast<int>(picture.width * scale + 0.5), 1, screen_width);
  const int height =
      std::clamp(static_cast<int>(picture.height * scale * screen_height / 240.0 + 0.5), 1, screen_height);
  const int left = (screen_width - width) / 2;
  const int top = (screen_height - height) / 2;
  // Each screen pixel the average of the picture's pixels it covers (at least the one under its centre).
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
  for (int y = 0; y < height; ++y) {
    const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * picture.height / height);
    const int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * picture.height / height));
    for (int x = 0; x < width; ++x) {
      const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * picture.width / width);
      const int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * picture.width / width));
      std::uint64_t sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* row =
            picture.rgb.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(picture.width) * 3;
        for (int sx = x0; sx < x1; ++sx) {
          for (int c = 0; c < 3; ++c)
            sum[c] += row[static_cast<std::size_t>(sx) * 3 + static_cast<std::size_t>(c)];
        }
      }
      const auto count = static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
      std::uint8_t* p =
          rgba.data() +
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  // 255 colours for the picture: entry 0 stays black for the border around it.
  ScreenPicture out;
  out.pixels.assign(static_cast<std::size_t>(screen_width) * screen_height, 0);
  liq_attr* attr = liq_attr_create();
  liq_set_max_colors(attr, 255);
  liq_image* image = liq_image_create_rgba(attr, rgba.data(), width, height, 0);
  liq_result* result = nullptr;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  if (image && liq_image_quantize(image, attr, &result) == LIQ_OK) {
    liq_set_dithering_level(result, 1.0f);
    liq_write_remapped_image(result, image, indices.data(), indices.size());
    const liq_palette* palette = liq_get_palette(result);
    for (unsigned i = 0; i < palette->count && i < 255; ++i) {
      const liq_color c = palette->entries[i];
      // 8 bits to the DAC's 6, rounded.
      out.palette[(i + 1) * 3 + 0] = static_cast<std::uint8_t>((c.r * 63 + 127) / 255);
      out.palette[(i + 1) * 3 + 1] = static_cast<std::uint8_t>((c.g * 63 + 127) / 255);
      out.palette[(i + 1) * 3 + 2] = static_cast<std::uint8_t>((c.b * 63 + 127) / 255);
    }
    liq_result_destroy(result);
  }
  if (image) liq_image_destroy(image);
  liq_attr_destroy(attr);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out.pixels[static_cast<std::size_t>(top + y) * screen_width + static_cast<std::size_t>(left + x)] =
          static_cast<std::uint8_t>(indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(x)] +
                                    1);
    }
  }
  return out;
}

}  // namespace play
