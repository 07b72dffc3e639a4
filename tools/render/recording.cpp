#include "tools/render/recording.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

#include "common/platform.h"
#include "hosts/headless.h"
#include "hosts/screen_turns.h"

namespace render_tool {

namespace {

using pc::timing::Nanoseconds;

// The shortest frame a GIF may ask for and be shown as asked: browsers slow down anything shorter.
constexpr long shortest_gif_frame = 2;

// The headless host of a recording: keys from a string, and at each key wait the clock run on for the
// hold before the key is taken.
class RecordingHost final : public pc::Host {
 public:
  using RetraceObserver = std::function<void(pc::Machine&)>;
  RecordingHost(hosts::KeySource& keys, Nanoseconds hold, RetraceObserver observer)
      : keys_(keys), hold_(hold), observer_(std::move(observer)) {}

  void retrace(pc::Machine& machine) override { observer_(machine); }
  void await_key(pc::Machine& machine) override {
    machine.advance(hold_);
    if (!hosts::feed_one_key(keys_, machine.keyboard())) throw pc::ProgramEnd{pc::end_of_input_status};
  }

 private:
  hosts::KeySource& keys_;
  Nanoseconds hold_;
  RetraceObserver observer_;
};

// Runs the program to its end and holds the end; returns the exit status.
int run_held(void (*entry)(), const std::string& keys, Nanoseconds hold, pc::Machine& machine,
             const RecordingHost::RetraceObserver& observer) {
  hosts::BytesKeySource source(keys);
  RecordingHost host(source, hold, observer);
  machine.attach(&host);
  const int status = common::run_program(machine, entry);
  machine.advance(hold);
  machine.attach(nullptr);
  return status;
}

struct Canvas {
  int width = 0;
  int height = 0;
  int scale = 1;
};

// The raster laid on the canvas, centred on black, each pixel scaled.
void compose(const Canvas& canvas, Shot& shot) {
  const render::Image& image = shot.image;
  const int scale = canvas.scale;
  const int w = image.width * scale;
  const int h = image.height * scale;
  shot.x = (canvas.width - w) / 2;
  shot.y = (canvas.height - h) / 2;
  shot.canvas.assign(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height), {});
  for (int sy = 0; sy < image.height; ++sy) {
    render::Rgb8* first =
        &shot.canvas[static_cast<std::size_t>((shot.y + sy * scale) * canvas.width + shot.x)];
    for (int sx = 0; sx < image.width; ++sx) std::fill_n(first + sx * scale, scale, image.at(sx, sy));
    for (int k = 1; k < scale; ++k)
      std::copy_n(first, w, first + static_cast<std::ptrdiff_t>(k) * canvas.width);
  }
}

Nanoseconds nanoseconds_of(double seconds) {
  if (!(seconds >= 0) || seconds > 3600) throw std::invalid_argument("a hold is 0 to 3600 seconds");
  return static_cast<Nanoseconds>(std::llround(seconds * static_cast<double>(pc::timing::second)));
}

// --- GIF ---------------------------------------------------------------------------------------------

class GifWriter {
 public:
  GifWriter(const std::filesystem::path& path, const Canvas& canvas) : path_(path), canvas_(canvas) {
    // Opened here rather than by giflib, which would make the file readable by its owner only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error(path.string() + ": cannot write the GIF: " + std::strerror(errno));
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
  ~GifWriter() {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // A shot starts a frame of its own when it comes 2/100 s or more after the frame before; otherwise it
  // takes that frame's place in the picture, from the frame's start.
  void add(const Shot& shot) {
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

  void finish(Nanoseconds ends) {
    if (have_pending_) emit(std::max(shortest_gif_frame, centiseconds(ends) - pending_at_));
    int error = 0;
    GifFileType* gif = std::exchange(gif_, nullptr);
    if (EGifCloseFile(gif, &error) != GIF_OK) fail(error);
  }

 private:
  long centiseconds(Nanoseconds at) {
    if (!started_) {
      first_ = at;
      started_ = true;
    }
    return std::lround(static_cast<double>(at - first_) / 1e7);
  }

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
  Nanoseconds first_ = 0;
  bool started_ = false;
};

// --- WebP --------------------------------------------------------------------------------------------

class WebpWriter {
 public:
  WebpWriter(const std::filesystem::path& path, const Canvas& canvas) : path_(path), canvas_(canvas) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_)) fail("libwebp version mismatch");
    options.anim_params.loop_count = 0;  // round and round
    options.allow_mixed = 0;
    encoder_ = WebPAnimEncoderNew(canvas.width, canvas.height, &options);
    if (encoder_ == nullptr) fail("cannot start the encoder");
    // Lossless, so that every colour is exact, at libwebp's usual effort (method 4, quality 75). Measured
    // on the three programs' runs: the quickest effort (method 0) writes files 1.7 to 10 times larger for
    // half the time, and the greatest (method 6) saves 1-25% more for 10 to 50 times the time.
    config_.lossless = 1;
    config_.exact = 1;
    config_.method = 4;
    config_.quality = 75;
  }
  ~WebpWriter() { WebPAnimEncoderDelete(encoder_); }
  WebpWriter(const WebpWriter&) = delete;
  WebpWriter& operator=(const WebpWriter&) = delete;

  void add(const Shot& shot) {
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) fail("libwebp version mismatch");
    picture.use_argb = 1;
    picture.width = canvas_.width;
    picture.height = canvas_.height;
    if (!WebPPictureAlloc(&picture)) fail("out of memory");
    for (int y = 0; y < canvas_.height; ++y) {
      const render::Rgb8* from = &shot.canvas[static_cast<std::size_t>(y * canvas_.width)];
      std::uint32_t* to = picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride;
      for (int x = 0; x < canvas_.width; ++x) {
        to[x] = 0xFF000000u | std::uint32_t{from[x].r} << 16 | std::uint32_t{from[x].g} << 8 | from[x].b;
      }
    }
    const bool added = WebPAnimEncoderAdd(encoder_, &picture, milliseconds(shot.at), &config_) != 0;
    WebPPictureFree(&picture);
    if (!added) fail(WebPAnimEncoderGetError(encoder_));
  }

  void finish(Nanoseconds ends) {
    if (!WebPAnimEncoderAdd(encoder_, nullptr, milliseconds(ends), nullptr))
      fail(WebPAnimEncoderGetError(encoder_));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder_, &data)) fail(WebPAnimEncoderGetError(encoder_));
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.bytes), static_cast<std::streamsize>(data.size));
    file.close();
    WebPDataClear(&data);
    if (!file) fail("cannot write the file");
  }

 private:
  int milliseconds(Nanoseconds at) {
    if (!started_) {
      first_ = at;
      started_ = true;
    }
    return static_cast<int>(std::lround(static_cast<double>(at - first_) / 1e6));
  }
  [[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error(path_.string() + ": cannot write the WebP: " + why);
  }

  std::filesystem::path path_;
  Canvas canvas_;
  WebPConfig config_{};
  WebPAnimEncoder* encoder_ = nullptr;
  Nanoseconds first_ = 0;
  bool started_ = false;
};

std::string lower_extension(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

namespace {
// Runs the program twice: once to find the modes it shows, and so the canvas, which `begin` is given
// (the runs are the same for the same keys); then for the shots.
Recording record(void (*entry)(), const std::string& keys, const RecordOptions& options,
                 const std::function<void(const Canvas&)>& begin, const ShotTaker& take) {
  if (options.scale < 1 || options.scale > 8) throw std::invalid_argument("a scale is 1 to 8");
  const Nanoseconds hold = nanoseconds_of(options.hold_seconds);

  bool text = false;
  bool graphics = false;
  {
    pc::Machine machine;
    run_held(entry, keys, hold, machine,
             [&](pc::Machine& m) { (m.video().mode == pc::mode_graphics ? graphics : text) = true; });
  }
  Canvas canvas{graphics ? render::graphics_shown_width : render::text_width,
                graphics ? render::graphics_shown_height : render::text_height, options.scale};
  if (text) canvas.width = std::max(canvas.width, render::text_width);
  canvas.width *= options.scale;
  canvas.height *= options.scale;
  begin(canvas);

  Shot shot;
  std::vector<render::Rgb8> last;
  pc::Machine machine;
  const int status = run_held(entry, keys, hold, machine, [&](pc::Machine& m) {
    render::draw_screen(m, hosts::phases_at(m), shot.image);
    compose(canvas, shot);
    if (shot.canvas == last) return;
    // The time of this retrace: a long step of the clock (a hold, a mode set) passes several at once.
    shot.at = m.retraces() * pc::timing::retrace_period;
    take(shot);
    std::swap(last, shot.canvas);
  });
  return {status, canvas.width, canvas.height, machine.now()};
}
}  // namespace

Recording record_shots(void (*entry)(), const std::string& keys, const RecordOptions& options,
                       const ShotTaker& take) {
  return record(
      entry, keys, options, [](const Canvas&) {}, take);
}

Recording record_program(void (*entry)(), const std::string& keys, const std::filesystem::path& out,
                         const RecordOptions& options) {
  const std::string ext = lower_extension(out);
  if (ext != ".gif" && ext != ".webp") {
    throw std::invalid_argument(out.string() + ": a recording is a .gif or a .webp file");
  }
  std::unique_ptr<GifWriter> gif;
  std::unique_ptr<WebpWriter> webp;
  const auto begin = [&](const Canvas& canvas) {
    if (ext == ".gif") {
      gif = std::make_unique<GifWriter>(out, canvas);
    } else {
      webp = std::make_unique<WebpWriter>(out, canvas);
    }
  };
  const Recording recording = record(entry, keys, options, begin, [&](const Shot& shot) {
    if (gif) {
      gif->add(shot);
    } else {
      webp->add(shot);
    }
  });
  if (gif) {
    gif->finish(recording.ends);
  } else {
    webp->finish(recording.ends);
  }
  return recording;
}

}  // namespace render_tool
