#include "tools/fontgen/outline_font.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <ft2build.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fontgen {

namespace {

constexpr int cell_width = 8;

struct LibraryDone {
  void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FaceDone {
  void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDone>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDone>;

std::string hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04lX", value);
  return text;
}

// The glyph's outline (loaded at the grid's size) drawn into a cell, moved by (dx, dy) in 1/64 pixel.
std::vector<std::uint8_t> draw(FT_Library library, FT_Face face, int rows, long baseline, FT_Pos dx,
                               FT_Pos dy) {
  std::vector<std::uint8_t> cell(static_cast<std::size_t>(rows), 0);
  FT_Outline& outline = face->glyph->outline;
  if (outline.n_points == 0) return cell;
  std::array<std::uint8_t, 32 * 4> buffer{};  // up to 32 rows of one 32-bit padded row
  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(rows);
  bitmap.width = cell_width;
  bitmap.pitch = 4;
  bitmap.buffer = buffer.data();
  bitmap.num_grays = 2;
  bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
  FT_Outline_Translate(&outline, dx, baseline + dy);
  const int flags = outline.flags;
  outline.flags |= FT_OUTLINE_IGNORE_DROPOUTS;
  const FT_Error error = FT_Outline_Get_Bitmap(library, &outline, &bitmap);
  outline.flags = flags;
  FT_Outline_Translate(&outline, -dx, -(baseline + dy));
  if (error != 0)
    throw std::runtime_error("FreeType cannot draw a glyph (error " + std::to_string(error) + ")");
  for (int r = 0; r < rows; ++r) cell[static_cast<std::size_t>(r)] = buffer[static_cast<std::size_t>(r * 4)];
  return cell;
}

}  // namespace

ConsoleFont read_outline_font(const std::string& path, int rows) {
  if (rows < 1 || rows > 32) throw std::runtime_error("cells of " + std::to_string(rows) + " rows (1 to 32)");
  FT_Library raw_library = nullptr;
  if (FT_Init_FreeType(&raw_library) != 0) throw std::runtime_error("FreeType does not start");
  const Library library(raw_library);
  FT_Face raw_face = nullptr;
  if (FT_New_Face(library.get(), path.c_str(), 0, &raw_face) != 0)
    throw std::runtime_error("not an outline font FreeType reads");
  const Face face(raw_face);
  if (!FT_IS_SCALABLE(face.get()) || !FT_IS_FIXED_WIDTH(face.get()))
    throw std::runtime_error("not a monospaced outline font");

  // The cell: one advance is 8 pixels, the em `rows` pixels.
  FT_UInt index = 0;
  const FT_ULong first = FT_Get_First_Char(face.get(), &index);
  if (index == 0) throw std::runtime_error("no character map");
  if (FT_Load_Glyph(face.get(), FT_Get_Char_Index(face.get(), 'M'), FT_LOAD_NO_SCALE) != 0)
    throw std::runtime_error("no glyph for M");
  const long advance = face->glyph->metrics.horiAdvance;
  const long em = face->units_per_EM;
  if (advance <= 0 || (cell_width * em) % advance != 0)
    throw std::runtime_error("an advance of " + std::to_string(advance) + " in an em of " +
                             std::to_string(em) + " units is no whole number of pixels a cell of 8");
  const auto x_ppem = static_cast<FT_UInt>(cell_width * em / advance);
  if (FT_Set_Pixel_Sizes(face.get(), x_ppem, static_cast<FT_UInt>(rows)) != 0)
    throw std::runtime_error("FreeType cannot size the font to the grid");
  if ((static_cast<long>(-face->descender) * rows) % em != 0)
    throw std::runtime_error("the baseline is not on a row of the grid");
  const long baseline = -face->descender * rows * 64 / em;  // the cell's bottom at y = 0, in 1/64 pixel

  ConsoleFont font;
  font.height = rows;
  font.has_table = true;
  font.count = 256;
  font.rows.assign(static_cast<std::size_t>(256 * rows), 0);
  constexpr std::array<std::array<FT_Pos, 2>, 4> shifts = {{{8, 0}, {-8, 0}, {0, 8}, {0, -8}}};
  for (FT_ULong c = first; index != 0; c = FT_Get_Next_Char(face.get(), c, &index)) {
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
      throw std::runtime_error("FreeType cannot load the glyph of " + hex(c));
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
      throw std::runtime_error(hex(c) + " is not an outline");
    if (face->glyph->advance.x != cell_width * 64)
      throw std::runtime_error(hex(c) + " does not advance one cell of 8 pixels");
    const std::vector<std::uint8_t> cell = draw(library.get(), face.get(), rows, baseline, 0, 0);
    for (const auto& [dx, dy] : shifts) {
      if (draw(library.get(), face.get(), rows, baseline, dx, dy) != cell)
        throw std::runtime_error(hex(c) + " is not drawn on a grid of 8x" + std::to_string(rows) +
                                 " pixels: an edge passes near a pixel's centre");
    }
    int g = 0;
    if (c < 256) {
      g = static_cast<int>(c);
    } else {
      g = font.count++;
      font.rows.resize(static_cast<std::size_t>(font.count * rows));
    }
    std::copy(cell.begin(), cell.end(), font.rows.begin() + static_cast<std::ptrdiff_t>(g * rows));
    if (c <= 0xFFFF) font.glyph_of.emplace(static_cast<char32_t>(c), g);
  }
  return font;
}

}  // namespace fontgen
