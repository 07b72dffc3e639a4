#include "tools/render/webp_encoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "hosts/shown_name.h"

namespace render_tool {

namespace {

using pc::timing::Nanoseconds;

class WebpEncoder final : public AnimationEncoder {
 public:
  WebpEncoder(AtomicFile& file, const Canvas& canvas) : file_(file), canvas_(canvas) {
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
  ~WebpEncoder() override { WebPAnimEncoderDelete(encoder_); }
  WebpEncoder(const WebpEncoder&) = delete;
  WebpEncoder& operator=(const WebpEncoder&) = delete;

  // A shot that comes no more than a retrace after the frame before takes that frame's place, from the
  // frame's start: the steps of a fade or a wipe two at a time, each shown at most a retrace early, as
  // animation tools merge frames that change little. A frame is added once the next one starts.
  void add(const Shot& shot) override {
    if (have_pending_ && shot.at - pending_.at <= pc::timing::retrace_period) {
      const Nanoseconds at = pending_.at;
      pending_ = shot;
      pending_.at = at;
      return;
    }
    if (have_pending_) add_pending();
    pending_ = shot;
    have_pending_ = true;
  }

  void finish(Nanoseconds ends) override {
    if (have_pending_) add_pending();
    if (!WebPAnimEncoderAdd(encoder_, nullptr, milliseconds(ends), nullptr))
      fail(WebPAnimEncoderGetError(encoder_));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder_, &data)) fail(WebPAnimEncoderGetError(encoder_));
    const std::vector<std::uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    file_.write(bytes, "cannot write the WebP");
  }

 private:
  // The pending shot as a picture of the canvas: the raster in ARGB, scaled, centred on black.
  void add_pending() {
    const Shot& shot = pending_;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) fail("libwebp version mismatch");
    picture.use_argb = 1;
    picture.width = canvas_.width;
    picture.height = canvas_.height;
    if (!WebPPictureAlloc(&picture)) fail("out of memory");
    const render::Image& image = shot.image;
    std::array<std::uint32_t, 256> argb{};
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
      const render::Rgb8 c = image.palette[i];
      argb[i] = 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    }
    const int scale = canvas_.scale;
    for (int y = 0; y < canvas_.height; ++y) {
      std::uint32_t* to = picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride;
      std::fill_n(to, canvas_.width, 0xFF000000u);
      const int sy = y - shot.y;
      if (sy < 0 || sy >= image.height * scale) continue;
      const std::uint8_t* from =
          &image.pixels[static_cast<std::size_t>(sy / scale) * static_cast<std::size_t>(image.width)];
      for (int x = 0; x < image.width * scale; ++x) to[shot.x + x] = argb[from[x / scale]];
    }
    const bool added = WebPAnimEncoderAdd(encoder_, &picture, milliseconds(shot.at), &config_) != 0;
    WebPPictureFree(&picture);
    if (!added) fail(WebPAnimEncoderGetError(encoder_));
  }

  int milliseconds(Nanoseconds at) {
    return static_cast<int>(std::lround(static_cast<double>(since_first_(at)) / 1e6));
  }
  [[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error(hosts::shown_name(file_.target().string()) + ": cannot write the WebP: " + why);
  }

  AtomicFile& file_;
  Canvas canvas_;
  WebPConfig config_{};
  WebPAnimEncoder* encoder_ = nullptr;
  SinceFirstShot since_first_;
  Shot pending_;
  bool have_pending_ = false;
};

}  // namespace

std::unique_ptr<AnimationEncoder> open_webp_encoder(AtomicFile& file, const Canvas& canvas) {
  return std::make_unique<WebpEncoder>(file, canvas);
}

}  // namespace render_tool
