// Thumbnails of the files given to the page's player, drawn in the browser by the same readers the
// player reads them with: the piece's first screen (up to 80 columns and 25 rows), each cell four
// pixels tall and two wide, every pixel the mix of its cell's colours by how much of that eighth of the
// glyph is lit, and the sixel pictures over the cells. The page calls it once for each file
// (artpack_thumbnail) and draws the pixels into a canvas beside the list.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "art/piece_font.h"
#include "art/readers.h"
#include "render/colour.h"

namespace {

constexpr int cell_width = 2;
constexpr int cell_height = 4;
constexpr int most_columns = 80;
constexpr int most_rows = 25;

render::Rgb8 rgb_of(std::uint32_t exact) {
  return {static_cast<std::uint8_t>(exact >> 16), static_cast<std::uint8_t>(exact >> 8),
          static_cast<std::uint8_t>(exact)};
}

}  // namespace

// The thumbnail of the file `name` of `size` bytes at `bytes`, RGBA into `out` (room for 160 x 100
// pixels); its width and height, or 0 where the file is no art the readers take.
extern "C" EMSCRIPTEN_KEEPALIVE int artpack_thumbnail(const char* name, const std::uint8_t* bytes, int size,
                                                      std::uint8_t* out, int* width, int* height) {
  *width = 0;
  *height = 0;
  try {
    const art::Piece piece = art::read_piece(name, std::span(bytes, static_cast<std::size_t>(size)));
    const art::PieceFont shown = art::piece_font(piece);
    render::TextColours colours = render::standard_text_colours();
    if (piece.palette) {
      for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = render::widen((*piece.palette)[i]);
    }
    const int columns = std::min(piece.width, most_columns);
    const int rows = std::min(piece.height, most_rows);
    const int glyph_height = shown.font.height;
    *width = columns * cell_width;
    *height = rows * cell_height;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const std::size_t at =
            static_cast<std::size_t>(r) * static_cast<std::size_t>(piece.width) + static_cast<std::size_t>(c);
        const art::Cell& cell = piece.cells[at];
        const std::uint8_t attribute = cell.attribute;
        render::Rgb8 fg = colours[attribute & 0x0F];
        render::Rgb8 bg = colours[(attribute >> 4) & (piece.ice_colours ? 0x0F : 0x07)];
        if (!piece.colours.empty()) {
          const art::CellColours exact = piece.colours[at];
          if (exact.foreground != pc::from_attribute) fg = rgb_of(exact.foreground);
          if (exact.background != pc::from_attribute) bg = rgb_of(exact.background);
        }
        int index = piece.glyph_index(cell);
        if (index >= shown.font.count) index &= 0xFF;  // a second map the font shown has not
        const std::uint8_t* glyph =
            shown.font.rows + static_cast<std::size_t>(index) * static_cast<std::size_t>(glyph_height);
        for (int py = 0; py < cell_height; ++py) {
          for (int px = 0; px < cell_width; ++px) {
            // The share of this part of the glyph that is lit: its rows and its half of the 8 columns.
            int lit = 0, all = 0;
            for (int gy = py * glyph_height / cell_height; gy < (py + 1) * glyph_height / cell_height; ++gy) {
              for (int gx = px * 4; gx < px * 4 + 4; ++gx) {
                lit += (glyph[gy] >> (7 - gx)) & 1;
                ++all;
              }
            }
            const int share = all == 0 ? 0 : lit * 256 / all;
            std::uint8_t* p =
                out + ((static_cast<std::size_t>(r * cell_height + py) * static_cast<std::size_t>(*width)) +
                       static_cast<std::size_t>(c * cell_width + px)) *
                          4;
            p[0] = static_cast<std::uint8_t>((bg.r * (256 - share) + fg.r * share) >> 8);
            p[1] = static_cast<std::uint8_t>((bg.g * (256 - share) + fg.g * share) >> 8);
            p[2] = static_cast<std::uint8_t>((bg.b * (256 - share) + fg.b * share) >> 8);
            p[3] = 255;
          }
        }
      }
    }
    // The sixel pictures over the cells, each thumbnail pixel the mean of the picture's pixels it
    // covers (a cell's 8 x glyph_height as its 2 x 4), where any of them is set.
    for (const pc::Picture& picture : piece.pictures) {
      if (!picture.whole()) continue;
      const int x0 = picture.column * pc::picture_cell_width;
      const int y0 = picture.row * glyph_height;
      const int block_w = pc::picture_cell_width / cell_width;
      const int block_h = std::max(1, glyph_height / cell_height);
      for (int ty = y0 / block_h; ty < std::min(*height, (y0 + picture.height + block_h - 1) / block_h);
           ++ty) {
        for (int tx = x0 / block_w; tx < std::min(*width, (x0 + picture.width + block_w - 1) / block_w);
             ++tx) {
          int r = 0, g = 0, b = 0, n = 0;
          for (int y = ty * block_h - y0; y < (ty + 1) * block_h - y0; ++y) {
            for (int x = tx * block_w - x0; x < (tx + 1) * block_w - x0; ++x) {
              if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
              const std::uint32_t c =
                  picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                 static_cast<std::size_t>(x)];
              if (c == pc::Picture::clear) continue;
              r += static_cast<int>(c >> 16 & 0xFF);
              g += static_cast<int>(c >> 8 & 0xFF);
              b += static_cast<int>(c & 0xFF);
              ++n;
            }
          }
          if (n == 0) continue;
          std::uint8_t* p = out + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(*width) +
                                   static_cast<std::size_t>(tx)) *
                                      4;
          p[0] = static_cast<std::uint8_t>(r / n);
          p[1] = static_cast<std::uint8_t>(g / n);
          p[2] = static_cast<std::uint8_t>(b / n);
        }
      }
    }
    return 1;
  } catch (const std::exception&) {
    *width = 0;
    *height = 0;
    return 0;
  }
}
