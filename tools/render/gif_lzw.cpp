#include "tools/render/gif_lzw.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace render_tool {

namespace {

constexpr int widest = 12;          // bits of the widest code
constexpr int codes = 1 << widest;  // 4096

// Codes packed least significant bit first into sub-blocks of 255 bytes.
class Packer {
 public:
  explicit Packer(std::vector<std::uint8_t>& out) : out_(out) {}
  void put(int code, int width) {
    bits_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += width;
    written_ += static_cast<std::size_t>(width);
    while (count_ >= 8) {
      byte(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  void finish() {
    if (count_ > 0) byte(static_cast<std::uint8_t>(bits_));
    flush();
    out_.push_back(0);
  }
  std::size_t written() const { return written_; }

 private:
  void byte(std::uint8_t b) {
    block_[used_++] = b;
    if (used_ == block_.size()) flush();
  }
  void flush() {
    if (used_ == 0) return;
    out_.push_back(static_cast<std::uint8_t>(used_));
    out_.insert(out_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(used_));
    used_ = 0;
  }

  std::vector<std::uint8_t>& out_;
  std::uint32_t bits_ = 0;
  int count_ = 0;
  std::size_t written_ = 0;
  std::array<std::uint8_t, 255> block_{};
  std::size_t used_ = 0;
};

// The code table: a string's code by the code of the string one shorter and its last pixel, in an open
// hash of twice the codes, emptied at once by a new generation.
class Table {
 public:
  int find(int prefix, std::uint8_t pixel) const {
    const std::uint32_t key = key_of(prefix, pixel);
    for (std::size_t at = slot(key);; at = (at + 1) & (size - 1)) {
      if (generation_of_[at] != generation_) return -1;
      if (keys_[at] == key) return codes_[at];
    }
  }
  void add(int prefix, std::uint8_t pixel, int code) {
    const std::uint32_t key = key_of(prefix, pixel);
    std::size_t at = slot(key);
    while (generation_of_[at] == generation_) at = (at + 1) & (size - 1);
    generation_of_[at] = generation_;
    keys_[at] = key;
    codes_[at] = static_cast<std::uint16_t>(code);
  }
  void clear() { ++generation_; }

 private:
  static constexpr std::size_t size = 2 * codes;
  static std::uint32_t key_of(int prefix, std::uint8_t pixel) {
    return static_cast<std::uint32_t>(prefix) << 8 | pixel;
  }
  static std::size_t slot(std::uint32_t key) { return (key * 2654435761u) >> (32 - 13); }

  std::array<std::uint32_t, size> keys_{};
  std::array<std::uint16_t, size> codes_{};
  std::array<std::uint32_t, size> generation_of_{};
  std::uint32_t generation_ = 1;
};
static_assert(std::size_t{1} << 13 == 2 * codes);

}  // namespace

std::vector<std::uint8_t> gif_lzw(std::span<const std::uint8_t> pixels, int bits,
                                  std::span<const std::uint8_t> either, const LzwClearing& clearing) {
  const std::size_t check_gap = clearing.stretch;
  if (bits < 1 || bits > 8) throw std::invalid_argument("a GIF's colour table has 2 to 256 entries");
  if (!either.empty() && either.size() != pixels.size())
    throw std::invalid_argument("one alternative a pixel");
  const int least = std::max(2, bits);  // the format's smallest code size is 2
  const int clear = 1 << least;
  const int end = clear + 1;
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(least)};
  Packer packer(out);
  auto table = std::make_unique<Table>();
  int width = least + 1;
  int next = end + 1;
  packer.put(clear, width);
  const auto other = [&](std::size_t i) { return either.empty() ? pixels[i] : either[i]; };

  // With the table full: the pixels coded a bit over each stretch of check_gap pixels, and the rate of
  // the last stretch kept; the table is cleared when a stretch does worse than `keep` times that.
  std::size_t coded = 0;
  std::size_t checkpoint = 0;
  std::size_t stretch_pixels = 0;
  std::size_t stretch_bits = 0;
  double best = 0;
  if (!pixels.empty()) {
    int prefix = pixels[0];
    std::uint8_t last = pixels[0];  // the pixel last written, or its alternative
    for (std::size_t i = 1; i < pixels.size(); ++i) {
      ++coded;
      const std::uint8_t pixel = pixels[i];
      const std::uint8_t alternative = other(i);
      int code = table->find(prefix, pixel);
      std::uint8_t taken = pixel;
      if (code < 0 && alternative != pixel) {
        code = table->find(prefix, alternative);
        taken = alternative;
      }
      if (code >= 0) {
        prefix = code;
        last = taken;
        continue;
      }
      packer.put(prefix, width);
      // The next string starts as the last one ended where it may (a run of the transparent index goes
      // on through the pixels that stayed), unless only the other of the two goes on with the pixel
      // after it as a string the table has.
      std::uint8_t first = last == alternative ? alternative : pixel;
      if (alternative != pixel && i + 1 < pixels.size()) {
        const auto goes_on = [&](std::uint8_t p) {
          return table->find(p, pixels[i + 1]) >= 0 || table->find(p, other(i + 1)) >= 0;
        };
        if (goes_on(pixel) && !goes_on(alternative))
          first = pixel;
        else if (goes_on(alternative) && !goes_on(pixel))
          first = alternative;
      }
      last = first;
      if (next < codes) {
        table->add(prefix, first, next);
        ++next;
        if (next > (1 << width) && width < widest) ++width;
        if (next == codes) {
          checkpoint = coded + check_gap;
          stretch_pixels = coded;
          stretch_bits = packer.written();
        }
      } else if (coded >= checkpoint) {
        const double rate = static_cast<double>(coded - stretch_pixels) /
                            static_cast<double>(packer.written() - stretch_bits);
        checkpoint = coded + check_gap;
        stretch_pixels = coded;
        stretch_bits = packer.written();
        if (rate >= best * clearing.keep) {
          best = rate;
        } else {
          packer.put(clear, width);
          table->clear();
          width = least + 1;
          next = end + 1;
          best = 0;
        }
      }
      prefix = first;
    }
    packer.put(prefix, width);
    // The decoder counts a code for it as for every other, and may widen its codes before the end's.
    if (next < codes && next + 1 > (1 << width) && width < widest) ++width;
  }
  packer.put(end, width);
  packer.finish();
  return out;
}

}  // namespace render_tool
