#include "tools/render/recording.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "art/formats.h"
#include "common/platform.h"
#include "hosts/headless.h"
#include "hosts/screen_turns.h"
#include "hosts/shown_name.h"
#include "pc/speaker_samples.h"
#include "tools/render/animation_encoder.h"
#include "tools/render/gif_encoder.h"
#include "tools/render/wave.h"
#include "tools/render/webp_encoder.h"

namespace render_tool {

namespace {

using pc::timing::Nanoseconds;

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
    if (!hosts::feed_one_key(keys_, machine.keyboard())) {
      ended_held_ = true;
      throw pc::ProgramEnd{pc::end_of_input_status};
    }
  }
  // Whether the program ended at a key wait, its screen held there already.
  bool ended_held() const { return ended_held_; }

 private:
  hosts::KeySource& keys_;
  Nanoseconds hold_;
  RetraceObserver observer_;
  bool ended_held_ = false;
};

// Runs the program to its end and holds the end, once: an end at a key wait with no key left was held
// at the wait. Returns the exit status.
int run_held(void (*entry)(), const std::string& keys, Nanoseconds hold, pc::Machine& machine,
             const RecordingHost::RetraceObserver& observer) {
  hosts::BytesKeySource source(keys);
  RecordingHost host(source, hold, observer);
  machine.attach(&host);
  const int status = common::run_program(machine, entry);
  if (!host.ended_held()) machine.advance(hold);
  machine.attach(nullptr);
  return status;
}

// Where the raster lies on the canvas: centred.
void place(const Canvas& canvas, Shot& shot) {
  shot.x = (canvas.width - shot.image.width * canvas.scale) / 2;
  shot.y = (canvas.height - shot.image.height * canvas.scale) / 2;
}

// Whether two rasters show the same: at once where the indices and the colours are the same (a held
// screen), else pixel by pixel in the colours shown, stopping at the first that differs. Rasters of two sizes
// (a change of mode) are held against each other on the canvas.
bool shows_the_same(const Canvas& canvas, const Shot& a, const Shot& b) {
  const render::Image& p = a.image;
  const render::Image& q = b.image;
  if (p.width != q.width || p.height != q.height) {
    for (int y = 0; y < canvas.height; ++y) {
      for (int x = 0; x < canvas.width; ++x) {
        if (shown_at(a, canvas.scale, x, y) != shown_at(b, canvas.scale, x, y)) return false;
      }
    }
    return true;
  }
  if (p.palette == q.palette && p.pixels == q.pixels) return true;
  // Indices that differ may still show the same: a palette holds a colour twice (black, in a fade).
  for (std::size_t i = 0; i < p.pixels.size(); ++i) {
    if (p.palette[p.pixels[i]] != q.palette[q.pixels[i]]) return false;
  }
  return true;
}

}  // namespace

void compose(const Canvas& canvas, const Shot& shot, std::vector<render::Rgb8>& out) {
  const render::Image& image = shot.image;
  const int scale = canvas.scale;
  const int w = image.width * scale;
  out.assign(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height), {});
  for (int sy = 0; sy < image.height; ++sy) {
    render::Rgb8* first = &out[static_cast<std::size_t>((shot.y + sy * scale) * canvas.width + shot.x)];
    for (int sx = 0; sx < image.width; ++sx) std::fill_n(first + sx * scale, scale, image.at(sx, sy));
    for (int k = 1; k < scale; ++k)
      std::copy_n(first, w, first + static_cast<std::ptrdiff_t>(k) * canvas.width);
  }
}

namespace {

Nanoseconds nanoseconds_of(double seconds) {
  if (!(seconds >= 0) || seconds > 3600) throw std::invalid_argument("a hold is 0 to 3600 seconds");
  return static_cast<Nanoseconds>(std::llround(seconds * static_cast<double>(pc::timing::second)));
}

// The shortest time between two frames.
Nanoseconds spacing_of(double frames_per_second) {
  if (frames_per_second == 0) return 0;
  if (!(frames_per_second >= 1) || frames_per_second > static_cast<double>(pc::timing::retraces_a_second))
    throw std::invalid_argument("a frame rate is 1 to " + std::to_string(pc::timing::retraces_a_second));
  return nanoseconds_of(1 / frames_per_second);
}

// The speaker's sound through a run: the silence before its first sound counted, not kept.
class Heard {
 public:
  void take(pc::Machine& machine) {
    samples_.take(machine.speaker(), machine.now(), kept_);
    if (!samples_.sounded()) {
      silent_ += kept_.size();
      kept_.clear();
    }
  }
  bool sounded() const { return samples_.sounded(); }
  std::vector<std::int16_t> all() const {
    std::vector<std::int16_t> sound(silent_, 0);
    sound.insert(sound.end(), kept_.begin(), kept_.end());
    return sound;
  }

 private:
  pc::SpeakerSamples samples_{sound_rate};
  std::vector<std::int16_t> kept_;
  std::size_t silent_ = 0;
};

std::string lower_extension(const std::filesystem::path& p) {
  return art::extension_of(p.extension().string());
}

// Runs the program twice: once to find the modes it shows, and so the canvas, which `begin` is given
// (the runs are the same for the same keys); then for the shots.
Recording record(void (*entry)(), const std::string& keys, const RecordOptions& options, bool composed,
                 const std::function<void(const Canvas&)>& begin, const ShotTaker& take,
                 Heard* heard = nullptr) {
  if (options.scale < 1 || options.scale > 8) throw std::invalid_argument("a scale is 1 to 8");
  const Nanoseconds hold = nanoseconds_of(options.hold_seconds);
  const Nanoseconds spacing = spacing_of(options.frames_per_second);

  bool text = false;
  bool graphics = false;
  // The colours of the mode at each retrace, and for each set how much the screen showed of them: the
  // number of its colours the screen showed, added up over the retraces that changed it, and which.
  struct Seen {
    long weight = 0;
    std::vector<render::Rgb8> colours;
    std::vector<bool> used;
  };
  std::map<std::string, Seen> shown;  // by the colours' bytes
  {
    pc::Machine machine;
    if (options.set_up) options.set_up(machine);
    render::Image image;
    render::Image last;
    run_held(entry, keys, hold, machine, [&](pc::Machine& m) {
      // Every graphics mode is 640x480 but the super VGA's, 640x400 as text mode's 400 lines are.
      (m.video().mode == pc::mode_text || pc::super_mode(m.video().mode) ? text : graphics) = true;
      render::draw_screen(m, hosts::phases_at(m), image);
      if (image.pixels == last.pixels && image.palette == last.palette) return;  // a held screen
      std::swap(image, last);  // the screen drawn is now `last`
      std::string key(last.palette.size() * 3, '\0');
      for (std::size_t i = 0; i < last.palette.size(); ++i) {
        key[3 * i] = static_cast<char>(last.palette[i].r);
        key[3 * i + 1] = static_cast<char>(last.palette[i].g);
        key[3 * i + 2] = static_cast<char>(last.palette[i].b);
      }
      Seen& seen = shown[key];
      if (seen.colours.empty()) {
        seen.colours = last.palette;
        seen.used.resize(last.palette.size());
      }
      std::array<bool, 256> here{};
      for (const std::uint8_t i : last.pixels) here[i] = true;
      for (std::size_t i = 0; i < seen.used.size(); ++i) {
        seen.weight += here[i];
        if (here[i]) seen.used[i] = true;
      }
    });
  }
  Canvas canvas{graphics ? render::graphics_shown_width : render::text_width,
                graphics ? render::graphics_shown_height : render::text_height,
                options.scale,
                {}};
  // The colours a recording is most often shown in (a GIF's table for the whole file): those the screen
  // showed of the set with the most weight, then of the next, as long as all of a set's fit in 255 (an
  // entry left for the transparent one).
  std::vector<const Seen*> heaviest;
  for (const auto& [key, seen] : shown) heaviest.push_back(&seen);
  std::stable_sort(heaviest.begin(), heaviest.end(),
                   [](const Seen* a, const Seen* b) { return a->weight > b->weight; });
  for (const Seen* seen : heaviest) {
    std::vector<render::Rgb8> more = canvas.colours;
    for (std::size_t i = 0; i < seen->colours.size(); ++i) {
      if (seen->used[i] && std::find(more.begin(), more.end(), seen->colours[i]) == more.end())
        more.push_back(seen->colours[i]);
    }
    if (more.size() <= 255) canvas.colours = std::move(more);
  }
  if (text) canvas.width = std::max(canvas.width, render::text_width);
  canvas.width *= options.scale;
  canvas.height *= options.scale;
  begin(canvas);

  // The screen is drawn at each retrace and held against the last one taken, as indices; only a shot
  // that differs is laid on the canvas, and only where the taker wants it composed.
  Shot shot;
  Shot last;
  std::optional<Nanoseconds> last_at;
  pc::Machine machine;
  if (options.set_up) options.set_up(machine);
  if (heard) machine.speaker().listen(machine.now());
  const int status = run_held(entry, keys, hold, machine, [&](pc::Machine& m) {
    if (heard) heard->take(m);
    // The time of this retrace: a long step of the clock (a hold, a mode set) passes several at once.
    const Nanoseconds at = m.retraces() * pc::timing::retrace_period;
    if (last_at && at - *last_at < spacing) return;  // the next retrace that may have a frame looks again
    render::draw_screen(m, hosts::phases_at(m), shot.image);
    place(canvas, shot);
    if (last_at && shows_the_same(canvas, shot, last)) return;
    if (composed) compose(canvas, shot, shot.canvas);
    shot.at = at;
    take(shot);
    std::swap(last, shot);
    last_at = at;
  });
  if (heard) heard->take(machine);
  return {status, canvas.width, canvas.height, machine.now(), {}};
}
}  // namespace

Recording record_shots(void (*entry)(), const std::string& keys, const RecordOptions& options,
                       const ShotTaker& take) {
  return record(
      entry, keys, options, true, [](const Canvas&) {}, take);
}

Recording record_program(void (*entry)(), const std::string& keys, const std::filesystem::path& out,
                         const RecordOptions& options) {
  static const std::map<std::string, OpenEncoder> formats = {
      {".gif", open_gif_encoder},
      {".webp", open_webp_encoder},
  };
  const auto format = formats.find(lower_extension(out));
  if (format == formats.end()) {
    throw std::invalid_argument(hosts::shown_name(out.string()) + ": a recording is a .gif or a .webp file");
  }
  AtomicFile file(out);
  std::unique_ptr<AnimationEncoder> encoder;
  const auto begin = [&](const Canvas& canvas) { encoder = format->second(file, canvas); };
  Heard heard;
  Recording recording = record(
      entry, keys, options, false, begin, [&](const Shot& shot) { encoder->add(shot); }, &heard);
  encoder->finish(recording.ends);
  encoder.reset();
  if (heard.sounded()) {
    recording.sound = std::filesystem::path(out).replace_extension(".wav");
    AtomicFile wave(recording.sound);
    wave.write(wave_file(heard.all(), sound_rate), "cannot write the sound");
    wave.commit("cannot write the sound");
  }
  file.commit("cannot write the recording");
  return recording;
}

}  // namespace render_tool
