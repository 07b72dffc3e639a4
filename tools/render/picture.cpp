#include "tools/render/picture.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace render_tool {

namespace {
constexpr std::size_t row_bytes = pc::text_columns * 2;

bool blank_row(std::span<const std::uint8_t> row) {
  for (std::size_t i = 0; i < row.size(); i += 2) {
    const std::uint8_t glyph = row[i];
    const bool no_ink = glyph == ' ' || glyph == 0x00 || glyph == 0xFF;
    if (!no_ink || (row[i + 1] & 0x70) != 0) return false;
  }
  return true;
}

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
  render::draw_text(render::cells_from_bytes(rows, render::text_colours(machine)), pc::text_columns, blink_on,
                    image);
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
    while (page_rows > 0 && blank_row(std::span<const std::uint8_t>(video.text_page)
                                          .subspan((page_rows - 1) * row_bytes, row_bytes))) {
      --page_rows;
    }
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

void write_png(const std::filesystem::path& path, const render::Image& image) {
  static_assert(sizeof(render::Rgb8) == 3, "pixels are packed RGB");
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    const std::string why = png.message;
    png_image_free(&png);
    throw std::runtime_error(path.string() + ": cannot write the PNG: " + why);
  }
}

}  // namespace render_tool
