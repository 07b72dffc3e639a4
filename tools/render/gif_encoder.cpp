#include "tools/render/gif_encoder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace render_tool {

namespace {

using pc::timing::Nanoseconds;

// The shortest frame a GIF may ask for and be shown as asked: browsers slow down anything shorter.
constexpr long shortest_gif_frame = 2;

class GifEncoder final : public AnimationEncoder {
 public:
  GifEncoder(AtomicFile& file, const Canvas& canvas) : path_(file.target()), canvas_(canvas) {
    // giflib closes the descriptor it is given when it closes the GIF; the file keeps its own.
    const int fd = ::dup(file.fd());
    if (fd < 0) throw std::runtime_error(path_.string() + ": cannot write the GIF: " + std::strerror(errno));
    int error = 0;
    gif_ = EGifOpenFileHandle(fd, &error);
    if (gif_ == nullptr) {
      ::close(fd);
      fail(error);
    }
    EGifSetGifVersion(gif_, true);
    check(EGifPutScreenDesc(gif_, canvas.width, canvas.height, 8, 0, nullptr));
    // Played round and round, as shared animations are.
    static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType forever[] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(gif_, sizeof netscape, netscape));
    check(EGifPutExtensionBlock(gif_, sizeof forever, forever));
    check(EGifPutExtensionTrailer(gif_));
  }
  ~GifEncoder() override {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // A shot starts a frame of its own when it comes 2/100 s or more after the frame before; otherwise it
  // takes that frame's place in the picture, from the frame's start.
  void add(const Shot& shot) override {
    const long at = centiseconds(shot.at);
    if (have_pending_ && at - pending_at_ < shortest_gif_frame) {
      pending_ = shot;
      return;
    }
    if (have_pending_) emit(at - pending_at_);
    pending_ = shot;
    pending_at_ = at;
    have_pending_ = true;
  }

  void finish(Nanoseconds ends) override {
    if (have_pending_) emit(std::max(shortest_gif_frame, centiseconds(ends) - pending_at_));
    int error = 0;
    GifFileType* gif = std::exchange(gif_, nullptr);
    if (EGifCloseFile(gif, &error) != GIF_OK) fail(error);
  }

 private:
  long centiseconds(Nanoseconds at) { return std::lround(static_cast<double>(since_first_(at)) / 1e7); }

  void emit(long delay) {
    const Shot& shot = pending_;
    const int width = canvas_.width;
    // The rectangle that differs from what the picture shows so far.
    int left = width, top = canvas_.height, right = -1, bottom = -1;
    for (int y = 0; y < canvas_.height; ++y) {
      const auto row = static_cast<std::size_t>(y * width);
      for (int x = 0; x < width; ++x) {
        if (!shown_.empty() && shot.canvas[row + x] == shown_[row + x]) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) left = right = top = bottom = 0;  // nothing changed: one pixel keeps the frame's time

    const render::Image& image = shot.image;
    const int scale = canvas_.scale;
    const auto changed = [&](int x, int y) {
      const auto at = static_cast<std::size_t>(y * width + x);
      return shown_.empty() || shot.canvas[at] != shown_[at];
    };
    // The black around a smaller mode's raster, as the nearest the palette has.
    const auto darkness = [](const render::Rgb8& c) { return c.r + c.g + c.b; };
    const auto black = static_cast<GifPixelType>(
        std::min_element(image.palette.begin(), image.palette.end(),
                         [&](const auto& a, const auto& b) { return darkness(a) < darkness(b); }) -
        image.palette.begin());
    const auto index_at = [&](int x, int y) {
      const int sx = x - shot.x;
      const int sy = y - shot.y;
      const bool inside = sx >= 0 && sy >= 0 && sx < image.width * scale && sy < image.height * scale;
      return inside ? image.index_at(sx / scale, sy / scale) : black;
    };

    // Pixels of the rectangle that stay as they were may be left transparent, given an index that no
    // changed pixel needs: where most of it stays (a column wipe changes two columns of a rectangle
    // nearly as wide as the screen) that makes long runs of one index, which cost next to nothing; where
    // most of it changes, transparent pixels scattered among the rest break the runs. Runs decide: the
    // form with fewer changes of index along the rows is written.
    std::array<bool, 256> used{};
    std::size_t plain_breaks = 0;
    std::size_t transparent_breaks = 0;
    for (int y = top; y <= bottom; ++y) {
      int previous_plain = -1;
      int previous_transparent = -1;
      for (int x = left; x <= right; ++x) {
        const int index = index_at(x, y);
        const bool kept = !changed(x, y);
        if (!kept) used[static_cast<std::size_t>(index)] = true;
        const int symbol = kept ? 256 : index;
        plain_breaks += index != previous_plain;
        transparent_breaks += symbol != previous_transparent;
        previous_plain = index;
        previous_transparent = symbol;
      }
    }
    int transparent = NO_TRANSPARENT_COLOR;
    if (transparent_breaks < plain_breaks) {
      // An index past the palette where the colour map has room, else one the changed pixels leave.
      const auto past = std::min<std::size_t>(image.palette.size(), 255);
      auto free = std::find(used.begin() + static_cast<std::ptrdiff_t>(past), used.end(), false);
      if (free == used.end()) free = std::find(used.begin(), used.end(), false);
      if (free != used.end()) transparent = static_cast<int>(free - used.begin());
    }

    int colours = 2;
    while (colours < static_cast<int>(image.palette.size()) || colours <= transparent) colours *= 2;
    std::vector<GifColorType> map(static_cast<std::size_t>(colours));
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
      map[i] = {image.palette[i].r, image.palette[i].g, image.palette[i].b};
    }

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(std::min(delay, 65535L));
    control.TransparentColor = transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));

    ColorMapObject* colour_map = GifMakeMapObject(colours, map.data());
    if (colour_map == nullptr) throw std::runtime_error(path_.string() + ": out of memory");
    const int status =
        EGifPutImageDesc(gif_, left, top, right - left + 1, bottom - top + 1, false, colour_map);
    GifFreeMapObject(colour_map);
    check(status);
    std::vector<GifPixelType> line(static_cast<std::size_t>(right - left + 1));
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        const bool keep = transparent != NO_TRANSPARENT_COLOR && !changed(x, y);
        line[static_cast<std::size_t>(x - left)] =
            keep ? static_cast<GifPixelType>(transparent) : index_at(x, y);
      }
      check(EGifPutLine(gif_, line.data(), static_cast<int>(line.size())));
    }
    shown_ = shot.canvas;
  }

  void check(int status) {
    if (status != GIF_OK) fail(gif_ ? gif_->Error : 0);
  }
  [[noreturn]] void fail(int error) {
    const char* why = GifErrorString(error);
    throw std::runtime_error(path_.string() + ": cannot write the GIF" +
                             (why ? std::string(": ") + why : ""));
  }

  std::filesystem::path path_;
  Canvas canvas_;
  GifFileType* gif_ = nullptr;
  std::vector<render::Rgb8> shown_;  // the canvas as a decoder shows it after the frames written
  Shot pending_;
  long pending_at_ = 0;
  bool have_pending_ = false;
  SinceFirstShot since_first_;
};

}  // namespace

std::unique_ptr<AnimationEncoder> open_gif_encoder(AtomicFile& file, const Canvas& canvas) {
  return std::make_unique<GifEncoder>(file, canvas);
}

}  // namespace render_tool
