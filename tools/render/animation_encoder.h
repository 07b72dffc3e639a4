// What a recording is written through: an encoder of one animated format, handed the recording's
// shots in turn and then its end. Each format (gif_encoder.h, webp_encoder.h) opens one on a file.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "pc/timing.h"
#include "tools/render/atomic_file.h"
#include "tools/render/recording.h"

namespace render_tool {

// The picture a recording is laid on: its size in pixels, already scaled, and the integer scale of
// each pixel of the screen.
struct Canvas {
  int width = 0;
  int height = 0;
  int scale = 1;
  std::vector<render::Rgb8> colours;  // the colours the screen was shown in the most (recording.cpp)
};

// The shot's raster laid on the canvas in RGB, centred on black, each pixel scaled.
void compose(const Canvas& canvas, const Shot& shot, std::vector<render::Rgb8>& out);

class AnimationEncoder {
 public:
  virtual ~AnimationEncoder() = default;
  // The next shot of the run, no earlier than the one before.
  virtual void add(const Shot& shot) = 0;
  // The run is over at `ends` (simulated time, as the shots' times are): the last shot is shown until
  // then, and the file is complete. Throws std::runtime_error when it cannot be written.
  virtual void finish(pc::timing::Nanoseconds ends) = 0;
};

// An animation's clock starts at its first frame: the simulated time of a shot, or of the end, counted
// from the first time it is handed.
class SinceFirstShot {
 public:
  pc::timing::Nanoseconds operator()(pc::timing::Nanoseconds at) {
    if (!started_) {
      first_ = at;
      started_ = true;
    }
    return at - first_;
  }

 private:
  pc::timing::Nanoseconds first_ = 0;
  bool started_ = false;
};

// Opens an encoder of one format writing into `file` for a canvas of that size; throws
// std::runtime_error, naming the file's target, when it cannot. The caller commits the file once the
// encoder has finished.
using OpenEncoder = std::unique_ptr<AnimationEncoder> (*)(AtomicFile& file, const Canvas& canvas);

}  // namespace render_tool
