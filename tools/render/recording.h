// Recordings: a program's run on the headless host as an animated picture. A frame for every retrace
// that changed the screen as shown (blink and the text cursor as the VGA turns them), or no more
// often than a frame rate given, timed by the simulated clock, so the same keys give the same
// recording on any machine. At each key wait the screen is held for a while before the next key is
// taken, and the end is held the same: the clock runs on through a hold, so blinking goes on in it.
//
// A run that made a sound has it in a WAV file beside the recording (FILE.gif, FILE.wav): the speaker's
// samples at 48 kHz on the same simulated clock, from the run's start to the end of the last hold, so
// that sample k is heard as the frame shown at k / 48000 seconds is seen. A silent run writes none.
//
// A run that shows both modes is laid on one canvas of 720x480, text mode (720x400) and mode 0x13
// (640x480) each centred on black; otherwise the canvas is the one mode's size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/timing.h"
#include "render/raster.h"

namespace render_tool {

struct RecordOptions {
  double hold_seconds = 2.0;
  int scale = 1;  // an integer scale of every pixel
  // At most this many frames a simulated second (0: a frame at every retrace that changed the screen).
  // A change that comes sooner after the last frame is shown at the first retrace that may have a
  // frame, if the screen still differs then: the steps of a fade or a wipe between are left out.
  double frames_per_second = 0;
  // Makes each run's machine ready before the program starts: a drive mounted, a command tail set.
  std::function<void(pc::Machine&)> set_up = {};
};

// The screen as shown at one retrace, on the recording's canvas.
struct Shot {
  pc::timing::Nanoseconds at = 0;  // simulated time since the run began
  render::Image image;             // the raster of the screen, at 1x, in the colours shown
  int x = 0;                       // where the raster lies on the canvas, scaled, black around it
  int y = 0;
  std::vector<render::Rgb8> canvas;  // the whole canvas in RGB, scaled (record_shots only)
};

// The colour a shot shows at a pixel of the canvas (scaled by `scale`): the raster's, or the black
// around it.
inline render::Rgb8 shown_at(const Shot& shot, int scale, int x, int y) {
  const int sx = x - shot.x;
  const int sy = y - shot.y;
  if (sx < 0 || sy < 0 || sx >= shot.image.width * scale || sy >= shot.image.height * scale) return {};
  return shot.image.at(sx / scale, sy / scale);
}

inline constexpr std::uint32_t sound_rate = 48000;

struct Recording {
  int status = 0;  // the program's exit status
  int width = 0;   // the canvas
  int height = 0;
  pc::timing::Nanoseconds ends = 0;  // simulated time at the end of the last hold
  std::filesystem::path sound;       // the WAV written beside the recording; empty for a silent run
};

// Runs `entry` with `keys` (key codes, one byte a code) and hands `shot` every retrace at which the
// screen as shown changed, the first one included.
using ShotTaker = std::function<void(const Shot&)>;
Recording record_shots(void (*entry)(), const std::string& keys, const RecordOptions& options,
                       const ShotTaker& shot);

// The run as an animated GIF (gif_encoder.h) or a lossless animated WebP (webp_encoder.h), by the
// extension of `out`. Throws std::runtime_error when it cannot write.
Recording record_program(void (*entry)(), const std::string& keys, const std::filesystem::path& out,
                         const RecordOptions& options);

}  // namespace render_tool
