#include "tools/render/gif_lzw.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

struct Memory {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

int read_memory(GifFileType* gif, GifByteType* to, int n) {
  auto* m = static_cast<Memory*>(gif->UserData);
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(n), m->bytes->size() - m->at);
  std::memcpy(to, m->bytes->data() + m->at, count);
  m->at += count;
  return static_cast<int>(count);
}

// The pixels giflib decodes of a one-image GIF of `width` x `height` made around the code, a table of
// 2^bits grey entries.
std::vector<std::uint8_t> decoded(const std::vector<std::uint8_t>& code, int width, int height, int bits) {
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  const auto word = [&](int v) {
    gif.push_back(static_cast<std::uint8_t>(v));
    gif.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  word(width);
  word(height);
  gif.insert(gif.end(), {0x70, 0, 0, 0x2C});  // no file table; the image
  word(0);
  word(0);
  word(width);
  word(height);
  gif.push_back(static_cast<std::uint8_t>(0x80 | (bits - 1)));
  for (int i = 0; i < 1 << bits; ++i) gif.insert(gif.end(), 3, static_cast<std::uint8_t>(i));
  gif.insert(gif.end(), code.begin(), code.end());
  gif.push_back(0x3B);

  Memory memory{&gif};
  int error = 0;
  GifFileType* file = DGifOpen(&memory, read_memory, &error);
  if (file == nullptr || DGifSlurp(file) != GIF_OK || file->ImageCount != 1) {
    ADD_FAILURE() << "giflib cannot read it: " << (file ? file->Error : error);
    if (file) DGifCloseFile(file, &error);
    return {};
  }
  const SavedImage& image = file->SavedImages[0];
  std::vector<std::uint8_t> pixels(image.RasterBits, image.RasterBits + width * height);
  DGifCloseFile(file, &error);
  return pixels;
}

// The code decodes to the pixels for every table size, across the widening of the codes, a table that
// fills and is kept or cleared, and the end: runs (long strings), noise (a table that fills fast and
// codes that do badly), and the two mixed, so that a kept table stops doing well.
TEST(GifLzw, DecodesToThePixelsWhateverTheTableAndTheStrings) {
  std::mt19937 random(7);
  for (int bits = 1; bits <= 8; ++bits) {
    for (const int height : {1, 3, 97, 480}) {
      const int width = 640;
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      const int colours = 1 << bits;
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::size_t band = i / 20000 % 3;
        const auto noise = static_cast<std::uint8_t>(random() % static_cast<unsigned>(colours));
        const auto run = static_cast<std::uint8_t>((i / 37 + i / 641) % static_cast<unsigned>(colours));
        pixels[i] = band == 0 ? run : band == 1 ? noise : (i % 5 == 0 ? noise : run);
      }
      SCOPED_TRACE("bits " + std::to_string(bits) + ", height " + std::to_string(height));
      for (const render_tool::LzwClearing clearing : {render_tool::LzwClearing{256, 0.95}, {512, 1.0}}) {
        EXPECT_EQ(decoded(render_tool::gif_lzw(pixels, bits, {}, clearing), width, height, bits), pixels);
      }
    }
  }
}

// A pixel given an alternative is written as the one or the other, nothing else; the alternatives let
// the code find longer strings, so it is no longer than with none.
TEST(GifLzw, APixelWithAnAlternativeIsWrittenAsOneOfTheTwo) {
  std::mt19937 random(11);
  const int width = 320;
  const int height = 200;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  std::vector<std::uint8_t> either(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>((i / 9 + i / 320 / 16) % 12);
    const bool stayed = random() % 3 != 0;
    either[i] = stayed ? std::uint8_t{15} : pixels[i];  // 15: the transparent index
    if (stayed && random() % 2 == 0) std::swap(pixels[i], either[i]);
  }
  const std::vector<std::uint8_t> code = render_tool::gif_lzw(pixels, 4, either);
  const std::vector<std::uint8_t> got = decoded(code, width, height, 4);
  ASSERT_EQ(got.size(), pixels.size());
  std::size_t other = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_TRUE(got[i] == pixels[i] || got[i] == either[i]) << "pixel " << i;
    other += got[i] != pixels[i];
  }
  EXPECT_GT(other, 0u) << "the alternatives are taken where they make longer strings";
  EXPECT_LE(code.size(), render_tool::gif_lzw(pixels, 4).size());
}

}  // namespace
