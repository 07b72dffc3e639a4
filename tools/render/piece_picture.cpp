#include "tools/render/piece_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "art/piece_font.h"
#include "render/cell_palette.h"
#include "render/text_cells.h"
#include "render/text_raster.h"

namespace render_tool {

namespace {

// The shape of a pixel of the VGA's text modes on a 4:3 monitor: 720x400 (9-pixel cells) or 640x400
// (8-pixel) filled the same screen, so a pixel is 1.35 or 1.2 times as high as it is wide.
double pixel_aspect(int cell_width) {
  return cell_width == 9 ? 1.35 : 1.2;
}

struct ChosenFont {
  pc::Font font;
  std::string name;
  int cell_width = 9;
};

// The font as every display of a piece decides it (art/piece_font.h), with what stands in noted.
ChosenFont choose_font(const art::Piece& piece, const PieceLook& look, std::vector<std::string>& notes) {
  art::PieceFont f = art::piece_font(piece, look.font);
  if (!f.note.empty()) notes.push_back(std::move(f.note));
  return {f.font, std::move(f.name), f.cell_width};
}

int cell_width_of(const art::Piece& piece, const PieceLook& look, int font_width) {
  if (look.letter_spacing) return *look.letter_spacing;
  if (piece.letter_spacing == art::LetterSpacing::eight) return 8;
  if (piece.letter_spacing == art::LetterSpacing::nine) return 9;
  // Sixel pictures were placed on cells of 8 pixels (pc/art_terminal.h): in 9-pixel cells they would
  // cover fewer cells than the text around them expects.
  if (!piece.pictures.empty()) return pc::picture_cell_width;
  return font_width;
}

render::Rgb8 rgb_of(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c)};
}

int distance(render::Rgb8 a, render::Rgb8 b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// How a piece is drawn: what the look asks, else what the piece says.
struct Decided {
  ChosenFont font;
  int cell_width = 9;
  bool ice = false;
  bool stretched = false;
};

Decided decide(const art::Piece& piece, const PieceLook& look, std::vector<std::string>& notes) {
  Decided d{choose_font(piece, look, notes)};
  d.cell_width = cell_width_of(piece, look, d.font.cell_width);
  d.ice = look.ice_colours.value_or(piece.ice_colours);
  d.stretched = look.aspect.value_or(piece.aspect_ratio == art::AspectRatio::legacy);
  return d;
}

}  // namespace

PieceStyle style_of(const art::Piece& piece, const PieceLook& look) {
  PieceStyle s;
  const Decided d = decide(piece, look, s.notes);
  s.font = d.font.name;
  s.font_height = d.font.font.height;
  s.cell_width = d.cell_width;
  s.ice_colours = d.ice;
  s.stretched = d.stretched;
  return s;
}

namespace {
// A sixel picture as indices into the picture's palette, clear pixels `none`.
struct IndexedPicture {
  static constexpr std::uint16_t none = 0xFFFF;
  int row = 0;
  int column = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
};

// The pictures in `palette`, which takes their colours where it has room (256 in all) and gives the
// nearest of its colours to the rest; `more` is set when any had to stand in.
std::vector<IndexedPicture> index_pictures(const std::vector<pc::Picture>& pictures,
                                           std::vector<render::Rgb8>& palette, bool& more) {
  std::vector<IndexedPicture> out;
  if (pictures.empty()) return out;
  std::unordered_map<std::uint32_t, std::uint16_t> known;
  for (std::size_t i = palette.size(); i-- > 0;) {
    const render::Rgb8 c = palette[i];
    known[(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b] = static_cast<std::uint16_t>(i);
  }
  const auto index = [&](std::uint32_t rgb) -> std::uint16_t {
    if (const auto it = known.find(rgb); it != known.end()) return it->second;
    const render::Rgb8 c = rgb_of(rgb);
    std::uint16_t i = 0;
    if (palette.size() < render::CellPalette::most) {
      i = static_cast<std::uint16_t>(palette.size());
      palette.push_back(c);
    } else {
      more = true;
      i = static_cast<std::uint16_t>(
          std::min_element(palette.begin(), palette.end(),
                           [&](render::Rgb8 a, render::Rgb8 b) { return distance(a, c) < distance(b, c); }) -
          palette.begin());
    }
    known.emplace(rgb, i);
    return i;
  };
  for (const pc::Picture& p : pictures) {
    IndexedPicture& q = out.emplace_back();
    q.row = p.row;
    q.column = p.column;
    q.width = p.width;
    q.height = p.height;
    q.pixels.reserve(p.pixels.size());
    for (const std::uint32_t px : p.pixels)
      q.pixels.push_back(px == pc::Picture::clear ? IndexedPicture::none : index(px));
  }
  return out;
}

// The pictures over the cells drawn in `image`, whose top row is the top of cell row `top`, each at its
// cell's top-left corner in cells of `cell_width` x `cell_height` pixels, in the order they came.
void draw_pictures(const std::vector<IndexedPicture>& pictures, int top, int cell_width, int cell_height,
                   render::Image& image) {
  for (const IndexedPicture& p : pictures) {
    const int x0 = p.column * cell_width;
    const int y0 = (p.row - top) * cell_height;
    const int first = std::max(0, -y0);
    const int last = std::min(p.height, image.height - y0);
    const int width = std::min(p.width, image.width - x0);
    for (int y = first; y < last; ++y) {
      const std::uint16_t* from = &p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width)];
      std::uint8_t* to = &image.index_at(x0, y0 + y);
      for (int x = 0; x < width; ++x) {
        if (from[x] != IndexedPicture::none) to[x] = static_cast<std::uint8_t>(from[x]);
      }
    }
  }
}

// What a piece's bands are drawn from: its cells, in one of the two forms, and the look, with a copy of
// the font's rows when the piece brought its own.
struct PieceCells {
  std::vector<std::uint8_t> font_rows;
  pc::Font font;
  render::TextLook look;
  render::TextColours colours{};
  std::vector<std::uint8_t> text;          // character and attribute, two bytes a cell
  std::vector<render::IndexedCell> cells;  // or cells of colours of their own
  std::vector<render::Rgb8> palette;
  std::vector<IndexedPicture> pictures;  // over the cells
  int columns = 1;
  int rows = 1;
  double stretch = 1.0;
};

// The rows of pixels from `first` to `first + count - 1` of the picture, in `band`: the rows of cells that
// hold them drawn whole, and, stretched, each pixel row taken from the nearest row of the cells' own.
// Returns where row `first` is.
const std::uint8_t* draw_band(const PieceCells& p, int first, int count, render::Image& band) {
  const int height = p.font.height;
  const int unstretched = p.rows * height;
  const auto source = [&](int y) {
    return p.stretch == 1.0 ? y : std::min(unstretched - 1, static_cast<int>(y / p.stretch));
  };
  const int top = source(first) / height;
  const int bottom = source(first + count - 1) / height + 1;  // past the last row of cells
  const auto from = static_cast<std::size_t>(top) * static_cast<std::size_t>(p.columns);
  const auto cells = static_cast<std::size_t>(bottom - top) * static_cast<std::size_t>(p.columns);
  render::Image drawn;
  render::Image& cells_drawn = p.stretch == 1.0 ? band : drawn;
  if (p.cells.empty()) {
    render::draw_text(std::span(p.text).subspan(from * 2, cells * 2), p.columns, p.colours, p.look,
                      cells_drawn);
  } else {
    render::draw_cells(std::span(p.cells).subspan(from, cells), p.columns, p.palette, p.look, cells_drawn);
  }
  draw_pictures(p.pictures, top, p.look.cell_width, height, cells_drawn);
  if (p.stretch == 1.0) {
    return &band.pixels[static_cast<std::size_t>(first - top * height) *
                        static_cast<std::size_t>(band.width)];
  }
  const auto width = static_cast<std::size_t>(drawn.width);
  band.width = drawn.width;
  band.height = count;
  band.pixels.resize(width * static_cast<std::size_t>(count));
  for (int y = 0; y < count; ++y) {
    const int row = source(first + y) - top * height;
    std::memcpy(&band.pixels[static_cast<std::size_t>(y) * width],
                &drawn.pixels[static_cast<std::size_t>(row) * width], width);
  }
  return band.pixels.data();
}
}  // namespace

Bands piece_bands(const art::Piece& piece, const PieceLook& look, std::vector<std::string>& notes) {
  const Decided d = decide(piece, look, notes);
  auto p = std::make_shared<PieceCells>();
  p->font = d.font.font;
  if (piece.font && look.font.empty()) {
    p->font_rows = piece.font->rows;
    p->font.rows = p->font_rows.data();
  }
  const bool ice = d.ice;
  p->look = {.font = &p->font, .cell_width = d.cell_width, .ice_colours = ice, .blink_on = look.blink_on};

  render::TextColours& colours = p->colours;
  colours = render::standard_text_colours();
  if (piece.palette) {
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = render::widen((*piece.palette)[i]);
  }
  // With two character maps, bit 3 chooses the map and the foreground has the eight colours of bits 0-2.
  if (p->font.count == 512) std::copy_n(colours.begin(), 8, colours.begin() + 8);

  const int width = std::max(1, piece.width);
  int rows = std::max({1, piece.height, look.least_rows});
  for (const pc::Picture& picture : piece.pictures) {  // in a font taller than the text's, they reach further
    rows = std::max(rows, picture.row + (picture.height + p->font.height - 1) / p->font.height);
  }
  const double aspect = d.stretched ? pixel_aspect(d.cell_width) : 1.0;
  const double row_pixels = static_cast<double>(width) * d.cell_width * p->font.height * aspect;
  const int fitting = std::max(1, static_cast<int>(static_cast<double>(largest_picture) / row_pixels));
  if (rows > fitting) {
    notes.push_back("drawn " + std::to_string(fitting) + " of its " + std::to_string(rows) +
                    " rows: a picture has at most " + std::to_string(largest_picture) + " pixels");
    rows = fitting;
  }
  p->columns = width;
  p->rows = rows;
  p->stretch = aspect;
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
  if (piece.colours.empty()) {
    p->text.resize(cells * 2);
    for (std::size_t i = 0; i < cells; ++i) {
      const art::Cell c = i < piece.cells.size() ? piece.cells[i] : art::Cell{};
      p->text[2 * i] = c.glyph;
      p->text[2 * i + 1] = c.attribute;
    }
    p->palette.assign(colours.begin(), colours.end());
    bool more = false;
    p->pictures = index_pictures(piece.pictures, p->palette, more);
    if (more) notes.push_back("more than 256 colours: the rest drawn in the nearest of the first 256");
  } else {
    render::CellPalette palette;
    bool more = false;
    const auto index = [&](render::Rgb8 c) {
      if (const auto i = palette.index_of(c)) return *i;
      more = true;
      const auto& known = palette.colours();
      const auto nearest = std::min_element(known.begin(), known.end(), [&](render::Rgb8 a, render::Rgb8 b) {
        return distance(a, c) < distance(b, c);
      });
      return static_cast<std::uint8_t>(nearest - known.begin());
    };
    p->cells.resize(cells);
    for (std::size_t i = 0; i < cells; ++i) {
      const art::Cell c = i < piece.cells.size() ? piece.cells[i] : art::Cell{};
      const art::CellColours own = i < piece.colours.size() ? piece.colours[i] : art::CellColours{};
      // The attribute's colours as the text cells give them (iCE or blink), the cell's own where it has them.
      render::TextCell cell = render::cell_of(c.glyph, c.attribute, colours, !ice);
      if (own.background != art::from_attribute) cell.background = rgb_of(own.background);
      if (own.foreground != art::from_attribute) cell.foreground = rgb_of(own.foreground);
      cell = render::shown(cell, look.blink_on);
      p->cells[i] = {static_cast<std::uint16_t>(piece.glyph_index(c)), index(cell.foreground),
                     index(cell.background)};
    }
    p->palette.assign(palette.colours().begin(), palette.colours().end());
    p->pictures = index_pictures(piece.pictures, p->palette, more);
    if (more) notes.push_back("more than 256 colours: the rest drawn in the nearest of the first 256");
  }
  Bands bands;
  bands.width = width * d.cell_width;
  const int unstretched = rows * p->font.height;
  bands.height = d.stretched ? static_cast<int>(std::lround(unstretched * aspect)) : unstretched;
  bands.palette = p->palette;
  bands.band_rows = d.stretched ? 1 : p->font.height;
  bands.draw = [p](int first, int count, render::Image& band) { return draw_band(*p, first, count, band); };
  return bands;
}

render::Image draw_piece(const art::Piece& piece, const PieceLook& look, std::vector<std::string>& notes) {
  const Bands bands = piece_bands(piece, look, notes);
  render::Image image;
  image.width = bands.width;
  image.height = bands.height;
  image.palette = bands.palette;
  render::Image band;
  const std::uint8_t* rows = bands.draw(0, bands.height, band);
  image.pixels.assign(rows,
                      rows + static_cast<std::size_t>(bands.width) * static_cast<std::size_t>(bands.height));
  return image;
}

}  // namespace render_tool
