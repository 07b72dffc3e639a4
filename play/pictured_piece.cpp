// A piece with pictures among its cells, as a DOS viewer of the time showed one: in the super VGA's
// 640x400 in 256 colours (pc/vesa.h), its text drawn glyph by glyph in 8-pixel cells, the pictures over
// the cells. The program keeps the screen's pixels in its own memory and writes them to display memory a
// 64 KiB window at a time; a scroll by text rows moves what stays and draws only the rows that come in.
// It arrives at a line speed as a piece of text does, each picture as its data comes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "art/piece_font.h"
#include "art/sauce.h"
#include "common/keys.h"
#include "common/platform.h"
#include "common/video.h"
#include "play/piece_screen.h"

namespace play {

namespace {

using namespace common::keys;

constexpr int cube_side = 6;
constexpr int cube_first = 16;
constexpr int grey_first = cube_first + cube_side * cube_side * cube_side;  // 232
constexpr int grey_count = pc::Dac::entries - grey_first;                   // 24
// The cube's six levels of each component, 0 to 63 in even steps.
constexpr std::array<std::uint8_t, cube_side> cube_levels = {0, 13, 25, 38, 50, 63};

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

Rgb rgb_of(std::uint32_t c) {
  return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}
Rgb rgb_of(pc::Rgb6 c) {
  return {pc::widen_component(c.r), pc::widen_component(c.g), pc::widen_component(c.b)};
}
int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r;
  const int dg = a.g - b.g;
  const int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The nearest of the cube's levels to an 8-bit component.
int cube_step(int v) {
  int best = 0;
  for (int i = 1; i < cube_side; ++i) {
    if (std::abs(pc::widen_component(cube_levels[static_cast<std::size_t>(i)]) - v) <
        std::abs(pc::widen_component(cube_levels[static_cast<std::size_t>(best)]) - v))
      best = i;
  }
  return best;
}

std::array<pc::Rgb6, pc::Dac::entries> palette_of(const art::Piece& piece) {
  std::array<pc::Rgb6, pc::Dac::entries> p{};
  for (std::uint8_t i = 0; i < 16; ++i)
    p[i] = piece.palette ? (*piece.palette)[i] : pc::standard_text_colour(i);
  for (int r = 0; r < cube_side; ++r) {
    for (int g = 0; g < cube_side; ++g) {
      for (int b = 0; b < cube_side; ++b) {
        p[static_cast<std::size_t>(cube_first + (r * cube_side + g) * cube_side + b)] = {
            cube_levels[static_cast<std::size_t>(r)], cube_levels[static_cast<std::size_t>(g)],
            cube_levels[static_cast<std::size_t>(b)]};
      }
    }
  }
  // Greys between black and white, which the cube has.
  for (int i = 0; i < grey_count; ++i) {
    const auto level = static_cast<std::uint8_t>((i + 1) * 63 / (grey_count + 1));
    p[static_cast<std::size_t>(grey_first + i)] = {level, level, level};
  }
  return p;
}

// The nearest entry to `c`: the cube's by its components, the grey ramp's by the mean, and each of the
// piece's 16, the nearest of those.
std::uint8_t nearest(const std::array<pc::Rgb6, pc::Dac::entries>& palette, Rgb c) {
  const int cube = cube_first + (cube_step(c.r) * cube_side + cube_step(c.g)) * cube_side + cube_step(c.b);
  int best = cube;
  int best_distance = distance(c, rgb_of(palette[static_cast<std::size_t>(cube)]));
  const auto consider = [&](int entry) {
    const int d = distance(c, rgb_of(palette[static_cast<std::size_t>(entry)]));
    if (d < best_distance) {
      best = entry;
      best_distance = d;
    }
  };
  const int mean = (c.r + c.g + c.b) / 3;
  const int grey = std::clamp((mean * (grey_count + 1) + 127) / 255 - 1, 0, grey_count - 1);
  for (int g = std::max(0, grey - 1); g <= std::min(grey_count - 1, grey + 1); ++g) consider(grey_first + g);
  for (int i = 0; i < 16; ++i) consider(i);
  return static_cast<std::uint8_t>(best);
}

// A picture's pixels brought to the palette with Floyd-Steinberg's error diffusion, row by row; a clear
// pixel takes no colour and passes no error on.
std::vector<std::uint16_t> mapped_pixels(const std::array<pc::Rgb6, pc::Dac::entries>& palette,
                                         const pc::Picture& picture) {
  const int w = picture.width;
  const int h = picture.height;
  std::vector<std::uint16_t> out(picture.pixels.size(), PicturedPiece::clear);
  if (!picture.whole()) return out;
  // The error carried to this row and the next, in sixteenths, a pixel of margin either side.
  std::vector<Rgb> here(static_cast<std::size_t>(w) + 2);
  std::vector<Rgb> below(static_cast<std::size_t>(w) + 2);
  for (int y = 0; y < h; ++y) {
    std::fill(below.begin(), below.end(), Rgb{});
    for (int x = 0; x < w; ++x) {
      const std::size_t at =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      if (picture.pixels[at] == pc::Picture::clear) continue;
      const Rgb source = rgb_of(picture.pixels[at]);
      const Rgb carried = here[static_cast<std::size_t>(x) + 1];
      const Rgb wanted = {std::clamp(source.r + carried.r / 16, 0, 255),
                          std::clamp(source.g + carried.g / 16, 0, 255),
                          std::clamp(source.b + carried.b / 16, 0, 255)};
      const std::uint8_t entry = nearest(palette, wanted);
      out[at] = entry;
      const Rgb got = rgb_of(palette[entry]);
      const Rgb e = {wanted.r - got.r, wanted.g - got.g, wanted.b - got.b};
      const auto spread = [](Rgb& to, Rgb error, int sixteenths) {
        to.r += error.r * sixteenths;
        to.g += error.g * sixteenths;
        to.b += error.b * sixteenths;
      };
      const auto i = static_cast<std::size_t>(x) + 1;
      spread(here[i + 1], e, 7);
      spread(below[i - 1], e, 3);
      spread(below[i], e, 5);
      spread(below[i + 1], e, 1);
    }
    std::swap(here, below);
  }
  return out;
}

// `text` (code page 437 bytes) in the font over the screen's row `row`, ending at its last column, in
// the attribute's colours (the piece's 16).
void overlay_text(const PicturedPiece& p, const View& v, int row, std::string_view text,
                  std::uint8_t attribute, std::span<std::uint8_t> frame) {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> cells;
  for (const char c : text) cells.emplace_back(static_cast<std::uint8_t>(c), attribute);
  draw_text_cells(p.font, row, std::max(0, v.columns - static_cast<int>(cells.size())), cells, frame);
}

bool mode_offered() {
  common::VbeBlock block{};
  if (common::vbe_controller_info(block) != pc::vbe::status_done) return false;
  return common::vbe_mode_info(pc::vbe::mode_640x400, block) == pc::vbe::status_done &&
         pc::vbe::word_at(block, pc::vbe::mode_width) == pc::vbe::width &&
         pc::vbe::word_at(block, pc::vbe::mode_height) == pc::vbe::height &&
         block[pc::vbe::mode_bits_per_pixel] == 8;
}

void set_up_mode(const PicturedPiece& p) {
  common::vbe_set_mode(pc::vbe::mode_640x400);
  common::Palette dac{};
  for (std::size_t i = 0; i < p.palette.size(); ++i) {
    dac[3 * i] = p.palette[i].r;
    dac[3 * i + 1] = p.palette[i].g;
    dac[3 * i + 2] = p.palette[i].b;
  }
  common::set_palette(dac);
}

}  // namespace

void put_frame(std::span<const std::uint8_t> frame) {
  for (std::uint16_t window = 0; static_cast<std::size_t>(window) * pc::vbe::granularity < frame.size();
       ++window) {
    const std::size_t from = static_cast<std::size_t>(window) * pc::vbe::granularity;
    common::vbe_set_window(window);
    common::poke_block(pc::segment_graphics, 0,
                       frame.subspan(from, std::min(pc::vbe::window_bytes, frame.size() - from)));
  }
}

void put_frame_changes(std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& shown) {
  shown.resize(frame.size(), 0);
  for (std::uint16_t window = 0; static_cast<std::size_t>(window) * pc::vbe::granularity < frame.size();
       ++window) {
    const std::size_t from = static_cast<std::size_t>(window) * pc::vbe::granularity;
    const std::size_t to = std::min(from + pc::vbe::window_bytes, frame.size());
    const auto [first, unused] = std::mismatch(frame.begin() + static_cast<std::ptrdiff_t>(from),
                                               frame.begin() + static_cast<std::ptrdiff_t>(to),
                                               shown.begin() + static_cast<std::ptrdiff_t>(from));
    if (first == frame.begin() + static_cast<std::ptrdiff_t>(to)) continue;
    std::size_t last = to;
    while (last > from && frame[last - 1] == shown[last - 1]) --last;
    const auto begin = static_cast<std::size_t>(first - frame.begin());
    common::vbe_set_window(window);
    common::poke_block(pc::segment_graphics, begin - from, frame.subspan(begin, last - begin));
    std::copy(frame.begin() + static_cast<std::ptrdiff_t>(begin),
              frame.begin() + static_cast<std::ptrdiff_t>(last),
              shown.begin() + static_cast<std::ptrdiff_t>(begin));
  }
}

void draw_text_cells(const pc::Font& font, int row, int column,
                     std::span<const std::pair<std::uint8_t, std::uint8_t>> cells,
                     std::span<std::uint8_t> frame) {
  const int h = font.height;
  const int columns = pc::vbe::width / pictured_cell_width;
  for (std::size_t i = 0; i < cells.size() && column + static_cast<int>(i) < columns; ++i) {
    const auto [glyph, attribute] = cells[i];
    const auto rows = font.glyph(glyph);
    const int c = column + static_cast<int>(i);
    for (int y = 0; y < h; ++y) {
      std::uint8_t* line =
          &frame[static_cast<std::size_t>((row * h + y) * pc::vbe::width + c * pictured_cell_width)];
      for (int x = 0; x < pictured_cell_width; ++x)
        line[x] =
            (rows[static_cast<std::size_t>(y)] << x & 0x80) != 0 ? attribute & 0x0F : attribute >> 4 & 0x0F;
    }
  }
}

PicturedPiece::Picture placed_picture(const std::array<pc::Rgb6, pc::Dac::entries>& palette,
                                      const pc::Picture& picture, int cell_height, bool diffused) {
  PicturedPiece::Picture placed{
      picture.column * pictured_cell_width, picture.row * cell_height, picture.width, picture.height, {}};
  if (diffused) {
    placed.pixels = mapped_pixels(palette, picture);
    return placed;
  }
  placed.pixels.assign(picture.pixels.size(), PicturedPiece::clear);
  if (!picture.whole()) return placed;
  // Each colour its nearest entry, found once: a picture has a few hundred colours at most.
  std::unordered_map<std::uint32_t, std::uint8_t> seen;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t c = picture.pixels[i];
    if (c == pc::Picture::clear) continue;
    const auto [at, fresh] = seen.try_emplace(c, 0);
    if (fresh) at->second = nearest(palette, rgb_of(c));
    placed.pixels[i] = at->second;
  }
  return placed;
}

art::Piece pictures_as_half_blocks(const art::Piece& piece) {
  art::Piece out = piece;
  out.pictures.clear();
  if (out.colours.empty()) out.colours.assign(out.cells.size(), art::CellColours{});
  const int h = art::piece_font(piece).font.height;
  for (const pc::Picture& picture : piece.pictures) {
    if (!picture.whole()) continue;
    const int rows = (picture.height + h - 1) / h;
    const int columns = (picture.width + pictured_cell_width - 1) / pictured_cell_width;
    for (int r = 0; r < rows && picture.row + r < piece.height; ++r) {
      for (int c = 0; c < columns && picture.column + c < piece.width; ++c) {
        // The mean of each half's set pixels, or nothing where none is set.
        const auto mean = [&](int top, int bottom) -> std::optional<std::uint32_t> {
          std::uint32_t red = 0, green = 0, blue = 0, n = 0;
          for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
            for (int x = c * pictured_cell_width; x < std::min((c + 1) * pictured_cell_width, picture.width);
                 ++x) {
              const std::uint32_t p =
                  picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                 static_cast<std::size_t>(x)];
              if (p == pc::Picture::clear) continue;
              red += p >> 16 & 0xFF;
              green += p >> 8 & 0xFF;
              blue += p & 0xFF;
              ++n;
            }
          }
          if (n == 0) return std::nullopt;
          return (red / n) << 16 | (green / n) << 8 | blue / n;
        };
        const auto upper = mean(r * h, r * h + h / 2);
        const auto lower = mean(r * h + h / 2, (r + 1) * h);
        if (!upper && !lower) continue;
        const std::size_t i =
            static_cast<std::size_t>(picture.row + r) * static_cast<std::size_t>(piece.width) +
            static_cast<std::size_t>(picture.column + c);
        const std::uint32_t own = pc::from_attribute;
        out.cells[i].glyph = 0xDF;  // the upper half block
        out.colours[i] = {upper.value_or(own), lower.value_or(own)};
        // A half the picture leaves shows the cell's background.
        if (!upper)
          out.cells[i].attribute = static_cast<std::uint8_t>((out.cells[i].attribute & 0xF0) |
                                                             (out.cells[i].attribute >> 4 & 0x07));
      }
    }
  }
  return out;
}

std::uint8_t nearest_entry(const std::array<pc::Rgb6, pc::Dac::entries>& palette, std::uint32_t rgb) {
  return nearest(palette, rgb_of(rgb));
}

PicturedPiece pictured_piece(const art::Piece& piece) {
  PicturedPiece p{piece, art::piece_font(piece).font, palette_of(piece), {}, {}, {}};
  // Each 24-bit colour once: a piece of them has few.
  std::unordered_map<std::uint32_t, std::uint8_t> seen;
  const auto entry_of = [&](std::uint32_t rgb) {
    const auto [at, fresh] = seen.try_emplace(rgb, 0);
    if (fresh) at->second = nearest_entry(p.palette, rgb);
    return at->second;
  };
  p.foregrounds.reserve(piece.cells.size());
  p.backgrounds.reserve(piece.cells.size());
  for (std::size_t i = 0; i < piece.cells.size(); ++i) {
    const std::uint8_t a = piece.cells[i].attribute;
    // With 512 glyphs attribute bit 3 chooses the glyph, and the foreground has 8 colours; without iCE
    // colours bit 7 blinks, which a screen of pixels does not: the background has 8.
    std::uint8_t foreground = piece.has_512_glyphs() ? a & 0x07 : a & 0x0F;
    std::uint8_t background = piece.ice_colours ? a >> 4 : a >> 4 & 0x07;
    if (!piece.colours.empty()) {
      const art::CellColours c = piece.colours[i];
      if (c.foreground != pc::from_attribute) foreground = entry_of(c.foreground);
      if (c.background != pc::from_attribute) background = entry_of(c.background);
    }
    p.foregrounds.push_back(foreground);
    p.backgrounds.push_back(background);
  }
  for (const pc::Picture& picture : piece.pictures)
    p.pictures.push_back(placed_picture(p.palette, picture, p.font.height, true));
  return p;
}

void draw_pictured_rows(const PicturedPiece& p, const View& v, int first, int end,
                        std::span<std::uint8_t> frame) {
  const art::Piece& piece = p.piece;
  const auto width = static_cast<std::size_t>(piece.width);
  draw_glyph_rows(p.font, v, first, end, piece.width, piece.height, frame, [&](int row, int column) {
    const std::size_t i = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
    return GlyphCell{piece.glyph_index(piece.cells[i]), p.foregrounds[i], p.backgrounds[i]};
  });
  draw_pictures(p.pictures, p.font.height, v, first, end, frame);
}

void draw_pictures(const std::vector<PicturedPiece::Picture>& pictures, int cell_height, const View& v,
                   int first, int end, std::span<std::uint8_t> frame) {
  first = std::max(first, 0);
  end = std::min(end, v.screen_rows);
  // The pictures' parts within those rows, in the piece's pixels.
  const int band_top = (v.top + first) * cell_height;
  const int band_end = (v.top + end) * cell_height;
  const int left = v.left * pictured_cell_width;
  const int right = left + v.columns * pictured_cell_width;
  for (const PicturedPiece::Picture& picture : pictures) {
    const int y0 = std::max(picture.y, band_top);
    const int y1 = std::min(picture.y + picture.height, band_end);
    const int x0 = std::max(picture.x, left);
    const int x1 = std::min(picture.x + picture.width, right);
    for (int y = y0; y < y1; ++y) {
      const std::uint16_t* source =
          &picture.pixels[static_cast<std::size_t>((y - picture.y) * picture.width)];
      std::uint8_t* line = &frame[static_cast<std::size_t>((y - v.top * cell_height) * pc::vbe::width)];
      for (int x = x0; x < x1; ++x) {
        const std::uint16_t pixel = source[x - picture.x];
        if (pixel != PicturedPiece::clear) line[x - left] = static_cast<std::uint8_t>(pixel);
      }
    }
  }
}

std::optional<Leave> show_pictured_piece(const Entry& entry, const art::Piece& piece,
                                         std::span<const std::uint8_t> file, Settings& settings, bool alone,
                                         art::AnsiRules rules) {
  if (!mode_offered()) return std::nullopt;
  const PicturedPiece p = pictured_piece(piece);
  set_up_mode(p);
  std::vector<std::uint8_t> frame(pc::vbe::frame_bytes, 0);
  View v;
  v.screen_rows = pc::vbe::height / p.font.height;
  v.hints = settings.hints && piece.height < v.screen_rows;
  v.rows = v.hints ? v.screen_rows - 1 : v.screen_rows;
  v.columns = pc::vbe::width / pictured_cell_width;
  const auto text = file.first(art::read_sauce(file).data_end);
  const bool animation = animated(piece, text) || piece.music;
  // As the text view: at the speed asked for, or an animation's; at once otherwise.
  const auto play_through = [&] {
    if (settings.baud != 0) {
      arrive_pictured(p, file, v, settings.baud, rules);
    } else if (animation) {
      std::uint32_t baud = animation_baud;
      arrive_pictured(p, file, v, baud, rules);
      if (baud != animation_baud) settings.baud = baud;
    }
  };
  const auto draw_whole = [&] {
    keep_in_piece(v, piece.width, piece.height);
    draw_pictured_rows(p, v, 0, v.rows, frame);
    if (v.hints) {
      const auto cells = hint_cells(
          v.columns,
          {{"Tab", "SAUCE"}, {"R", "Replay"}, {"N P", "Next Previous"}, {"Esc", alone ? "Quit" : "List"}});
      draw_text_cells(p.font, v.screen_rows - 1, 0, cells, frame);
    }
    put_frame(frame);
  };
  play_through();
  draw_whole();
  const int line_bytes = pc::vbe::width * p.font.height;
  const bool larger = piece.height > v.rows || piece.width > v.columns;
  std::vector<std::uint8_t> shown;  // the frame with where the view is over it
  for (;;) {
    const std::uint8_t key = common::wait_key();
    if (key == extended) {
      const View was = v;
      if (!scrolled(v, common::wait_key(), piece.width, piece.height)) continue;
      keep_in_piece(v, piece.width, piece.height);
      const int moved = v.top - was.top;
      if (moved == 0 && v.left == was.left) continue;
      if (v.left == was.left && std::abs(moved) < v.rows) {
        // What stays moves by whole rows; only the rows that come in are drawn.
        const auto by = static_cast<std::size_t>(std::abs(moved) * line_bytes);
        const std::size_t kept = static_cast<std::size_t>(v.rows * line_bytes) - by;
        if (moved > 0) {
          std::memmove(frame.data(), frame.data() + by, kept);
          draw_pictured_rows(p, v, v.rows - moved, v.rows, frame);
        } else {
          std::memmove(frame.data() + by, frame.data(), kept);
          draw_pictured_rows(p, v, 0, -moved, frame);
        }
      } else {
        draw_pictured_rows(p, v, 0, v.rows, frame);
      }
      if (larger) {
        shown = frame;
        const std::string where = " " + position_text(v, piece.width, piece.height) + " ";
        overlay_text(p, v, v.screen_rows - 1, where, hint_text_attribute, shown);
        put_frame(shown);
      } else {
        put_frame(frame);
      }
      continue;
    }
    if (larger) put_frame(frame);  // the position goes with the next key, as the text view's does
    if (key == escape) break;
    if (!alone && (key == 'n' || key == 'N')) return Leave::next;
    if (!alone && (key == 'p' || key == 'P')) return Leave::previous;
    if (key == 'r' || key == 'R') {
      v.top = 0;
      v.left = 0;
      std::fill(frame.begin(), frame.end(), 0);
      put_frame(frame);
      play_through();
      draw_whole();
    } else if (key == '+' || key == '=' || key == '-') {
      const std::uint32_t from = settings.baud != 0 ? settings.baud : animation_baud;
      settings.baud = key == '-' ? slower(from) : faster(from);
    } else if (key == tab) {
      // The record in text mode, then the piece again as it was.
      say("SAUCE", record_lines(entry, piece));
      set_up_mode(p);
      put_frame(frame);
    }
  }
  return alone ? Leave::quit : Leave::list;
}

}  // namespace play
