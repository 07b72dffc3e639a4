#include "pc/sixel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pc {

namespace {
constexpr std::uint32_t number_max = 0xFFFF;
constexpr int most_aspect = 16;  // no picture is drawn taller; it keeps every row count in an int
constexpr int most_band = 1 << 20;

// A percentage 0-100 as an 8-bit component, rounded.
std::uint32_t component(std::uint32_t percent) {
  return (std::min<std::uint32_t>(percent, 100) * 255 + 50) / 100;
}

std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return component(r) << 16 | component(g) << 8 | component(b);
}

// DEC's HLS (hue with blue at 0) as 0xRRGGBB, through the usual HSL wheel turned by 240 degrees.
std::uint32_t hls(std::uint32_t hue, std::uint32_t lightness, std::uint32_t saturation) {
  const double h = std::fmod(static_cast<double>(std::min<std::uint32_t>(hue, 360)) + 240.0, 360.0) / 60.0;
  const double l = std::min<std::uint32_t>(lightness, 100) / 100.0;
  const double s = std::min<std::uint32_t>(saturation, 100) / 100.0;
  const double chroma = (1.0 - std::abs(2.0 * l - 1.0)) * s;
  const double second = chroma * (1.0 - std::abs(std::fmod(h, 2.0) - 1.0));
  // The sector of the wheel says which component is the chroma and which the second largest.
  std::array<double, 3> c{};  // r, g, b
  constexpr std::array<std::array<int, 2>, 6> sectors = {{{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 2}}};
  const auto& sector = sectors[static_cast<std::size_t>(std::min(5, static_cast<int>(h)))];
  c[static_cast<std::size_t>(sector[0])] = chroma;
  c[static_cast<std::size_t>(sector[1])] = second;
  const double m = l - chroma / 2.0;
  const auto byte = [&](double v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255.0));
  };
  return byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

// P1's aspect ratio (height to width) by its value.
int aspect_of(std::uint32_t p1) {
  switch (p1) {
    case 2:
      return 5;
    case 3:
    case 4:
      return 3;
    case 7:
    case 8:
    case 9:
      return 1;
    default:  // 0, 1, 5, 6 and any other
      return 2;
  }
}
}  // namespace

// The VT340's colour map at power-on, in its reference's RGB percentages.
const std::array<std::uint32_t, 16> SixelDecoder::vt340_colours = {
    rgb(0, 0, 0),    rgb(20, 20, 80), rgb(80, 13, 13), rgb(20, 80, 20), rgb(80, 20, 80), rgb(20, 80, 80),
    rgb(80, 80, 20), rgb(53, 53, 53), rgb(26, 26, 26), rgb(33, 33, 60), rgb(60, 26, 26), rgb(33, 60, 33),
    rgb(60, 33, 60), rgb(33, 60, 60), rgb(60, 60, 33), rgb(80, 80, 80)};

SixelDecoder::SixelDecoder(std::span<const std::uint8_t> parameters, Limits limits) : limits_(limits) {
  std::array<std::uint32_t, 2> p{};
  std::size_t field = 0;
  for (const std::uint8_t b : parameters) {
    if (b == ';') {
      ++field;
    } else if (b >= '0' && b <= '9' && field < p.size()) {
      p[field] = std::min(number_max, p[field] * 10 + (b - '0'));
    }
  }
  aspect_ = aspect_of(p[0]);
  keep_ = p[1] == 1;
  std::copy(vt340_colours.begin(), vt340_colours.end(), registers_.begin());
  colour_ = registers_[0];
}

void SixelDecoder::begin(Command command) {
  command_ = command;
  params_.fill(0);
  param_count_ = 0;
  have_digit_ = false;
}

void SixelDecoder::end_command(Picture& picture) {
  const Command command = command_;
  command_ = Command::none;
  const std::size_t given = have_digit_ || param_count_ > 0 ? param_count_ + 1 : 0;
  switch (command) {
    case Command::none:
      break;
    case Command::repeat:
      repeat_ = static_cast<int>(std::max<std::uint32_t>(1, params_[0]));
      break;
    case Command::colour: {
      if (given == 0) break;
      std::uint32_t& reg = registers_[params_[0] % register_count];
      if (given >= 2 && params_[1] == 1) reg = hls(params_[2], params_[3], params_[4]);
      if (given >= 2 && params_[1] == 2) reg = rgb(params_[2], params_[3], params_[4]);
      colour_ = reg;
      break;
    }
    case Command::raster:
      if (drawn_) break;
      if (given >= 2 && params_[0] > 0 && params_[1] > 0) {
        const double ratio = static_cast<double>(params_[0]) / params_[1];
        aspect_ = std::clamp(static_cast<int>(std::lround(ratio)), 1, most_aspect);
      }
      if (given >= 4 && params_[2] > 0 && params_[3] > 0) {
        const int width = static_cast<int>(params_[2]);
        const int height = static_cast<int>(params_[3]);
        if (width > limits_.width) cut_right_ = true;
        const int w = std::min(width, limits_.width);
        if (reach(picture, w, height)) {
          use(picture, w, height);
        } else {
          cut_below_ = true;
        }
      }
      break;
  }
}

bool SixelDecoder::reach(Picture& picture, int width, int height) {
  if (width <= picture.width && height <= picture.height) return true;
  const auto fits = [&](int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) <= limits_.pixels;
  };
  const int h = std::max(picture.height, height);
  int w = std::max(picture.width, width);
  if (w > picture.width) {
    // Wider in steps of half again, so that a picture found a column at a time is copied a few times.
    const int stepped = std::min(limits_.width, std::max(w, picture.width + picture.width / 2 + 64));
    if (fits(stepped, h)) w = stepped;
  }
  if (!fits(w, h)) return false;
  resize(picture, w, h);
  return true;
}

void SixelDecoder::resize(Picture& picture, int width, int height) {
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  if (width == picture.width) {
    picture.pixels.resize(w * h, Picture::clear);
  } else {
    std::vector<std::uint32_t> pixels(w * h, Picture::clear);
    const auto old_width = static_cast<std::size_t>(picture.width);
    const std::size_t rows = std::min(h, static_cast<std::size_t>(picture.height));
    const std::size_t kept = std::min(w, old_width);
    for (std::size_t y = 0; y < rows; ++y) {
      std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * old_width), kept,
                  pixels.begin() + static_cast<std::ptrdiff_t>(y * w));
    }
    picture.pixels = std::move(pixels);
  }
  picture.width = width;
  picture.height = height;
}

void SixelDecoder::use(Picture& picture, int width, int height) {
  if (width <= used_width_ && height <= used_height_) return;
  // Unless P2 keeps them, the pixels the data reaches are the background until a sixel colours them:
  // the strips newly reached are filled, each pixel once.
  if (!keep_) {
    const std::uint32_t bg = registers_[0];
    const auto stride = static_cast<std::size_t>(picture.width);
    const auto fill = [&](int x0, int x1, int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        auto* row = &picture.pixels[static_cast<std::size_t>(y) * stride];
        std::fill(row + x0, row + x1, bg);
      }
    };
    const int new_width = std::max(used_width_, width);
    const int new_height = std::max(used_height_, height);
    fill(used_width_, new_width, 0, used_height_);  // right of what was reached
    fill(0, new_width, used_height_, new_height);   // and below it
  }
  used_width_ = std::max(used_width_, width);
  used_height_ = std::max(used_height_, height);
}

void SixelDecoder::sixel(std::uint8_t bits, Picture& picture) {
  drawn_ = true;
  const int count = repeat_;
  repeat_ = 1;
  const int end = static_cast<int>(std::min<long>(static_cast<long>(x_) + count, limits_.width));
  if (static_cast<long>(x_) + count > limits_.width) cut_right_ = true;
  const int top = band_ * band_rows();
  if (end > x_) {
    if (!reach(picture, end, top + band_rows())) {
      cut_below_ = true;
    } else {
      use(picture, end, top + band_rows());
      const auto stride = static_cast<std::size_t>(picture.width);
      for (int bit = 0; bit < 6; ++bit) {
        if ((bits & (1 << bit)) == 0) continue;
        for (int r = 0; r < aspect_; ++r) {
          auto* row = &picture.pixels[static_cast<std::size_t>(top + bit * aspect_ + r) * stride];
          std::fill(row + x_, row + end, colour_);
        }
      }
    }
  }
  x_ = end;
}

void SixelDecoder::feed(std::span<const std::uint8_t> data, Picture& picture) {
  for (const std::uint8_t b : data) {
    if (command_ != Command::none) {
      if (b >= '0' && b <= '9') {
        if (param_count_ < params_.size()) {
          std::uint32_t& p = params_[param_count_];
          p = std::min(number_max, p * 10 + (b - '0'));
        }
        have_digit_ = true;
        continue;
      }
      if (b == ';') {
        if (param_count_ < params_.size()) ++param_count_;
        continue;
      }
      end_command(picture);
    }
    if (b >= '?' && b <= '~') {
      sixel(static_cast<std::uint8_t>(b - '?'), picture);
      continue;
    }
    if (b != '!') repeat_ = 1;  // a repeat counts for the sixel right after it only
    switch (b) {
      case '!':  // DECGRI, the repeat introducer
        begin(Command::repeat);
        break;
      case '#':  // DECGCI, the colour introducer
        begin(Command::colour);
        break;
      case '"':  // DECGRA, the raster attributes
        begin(Command::raster);
        break;
      case '$':  // DECGCR, graphics carriage return
        x_ = 0;
        break;
      case '-':  // DECGNL, graphics new line
        x_ = 0;
        band_ = std::min(band_ + 1, most_band);
        break;
      default:
        break;
    }
  }
}

void SixelDecoder::finish(Picture& picture) {
  end_command(picture);
  if (used_width_ == 0 || used_height_ == 0) {
    picture.width = picture.height = 0;
    picture.pixels.clear();
    return;
  }
  resize(picture, used_width_, used_height_);
  picture.pixels.shrink_to_fit();
}

int SixelDecoder::cursor_y() const {
  const long y = static_cast<long>(band_) * band_rows();
  return static_cast<int>(std::min<long>(y, std::numeric_limits<int>::max()));
}

}  // namespace pc
