#include "tools/render/recording.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <webp/demux.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "advert/advert.h"
#include "ball_animation.h"
#include "common/platform.h"
#include "hosts/drive/tree.h"
#include "hosts/headless.h"
#include "intro/intro.h"
#include "play/play.h"
#include "tools/content_compiler/readers.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;
using pc::timing::Nanoseconds;
using Canvas = std::vector<render::Rgb8>;

// A recording of the player showing one file of `bytes`, arriving at `baud`, each wait held half a second.
render_tool::RecordOptions playing_one_file(const std::string& name, const std::string& bytes,
                                            std::uint32_t baud) {
  render_tool::RecordOptions options;
  options.hold_seconds = 0.5;
  options.set_up = [name, bytes, baud](pc::Machine& m) {
    auto drive = std::make_shared<hosts::DriveTree>();
    hosts::DriveTree::add(drive->root(), hosts::DriveTree::file(name, {bytes.begin(), bytes.end()}));
    m.mount(drive);
    m.set_command_tail(play::command_tail_for(baud));
  };
  return options;
}

// A recording as a viewer plays it: each frame's start, in the format's unit of time, and the whole
// picture once the frame is drawn.
struct Played {
  // Nanoseconds in one tick of starts and total: 10,000,000 for GIF's hundredths of a second,
  // 1,000,000 for WebP's milliseconds.
  Nanoseconds unit = 0;
  std::vector<long> starts;
  std::vector<Canvas> pictures;
  // Filled by play_gif only; the WebP decoder returns whole canvases, so play_webp leaves this
  // empty.
  std::vector<int> heights;  // of the rectangle each frame draws
  // While reading, the start of the next frame; afterwards, the end of the last one.
  long total = 0;
};

// giflib gives each frame as a rectangle of palette indices, so the whole picture is built here by
// painting every frame over one canvas that is never cleared. A file that cannot be read adds a
// failure and returns no frames, which the callers assert against before they index anything.
Played play_gif(const fs::path& path) {
  Played played;
  played.unit = 10'000'000;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "cannot read " << path;
    return played;
  }
  Canvas canvas(static_cast<std::size_t>(gif->SWidth) * static_cast<std::size_t>(gif->SHeight));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& frame = gif->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& d = frame.ImageDesc;
    // A frame's own colour map takes precedence over the one shared by the file.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const GifByteType index = frame.RasterBits[y * d.Width + x];
        // A transparent pixel keeps what earlier frames painted there.
        if (index == control.TransparentColor) continue;
        const GifColorType c = map->Colors[index];
        // The rectangle's offset is added before indexing: in a canvas 720 wide, the first pixel
        // of a frame at Left 8, Top 16 lands at 16 * 720 + 8 = 11528.
        canvas[static_cast<std::size_t>((d.Top + y) * gif->SWidth + d.Left + x)] = {c.Red, c.Green, c.Blue};
      }
    }
    played.starts.push_back(played.total);
    played.pictures.push_back(canvas);
    played.heights.push_back(d.Height);
    // Added after the start is stored: delays of 10 and 5 give starts 0 and 10 and a total of 15.
    played.total += control.DelayTime;
  }
  DGifCloseFile(gif, &error);
  return played;
}

Played play_webp(const fs::path& path) {
  Played played;
  played.unit = 1'000'000;
  const content::Bytes file = content::read_file(path);
  // This only points into file, which must therefore outlive the decoder.
  const WebPData data{file.data(), file.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (decoder == nullptr) {
    ADD_FAILURE() << "cannot read " << path;
    return played;
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    // The decoder owns this buffer and reuses it for the next frame, so the pixels are copied out,
    // without alpha.
    std::uint8_t* rgba = nullptr;
    int ends = 0;  // the time the frame gives way to the next
    WebPAnimDecoderGetNext(decoder, &rgba, &ends);
    Canvas canvas(static_cast<std::size_t>(info.canvas_width) * info.canvas_height);
    for (std::size_t i = 0; i < canvas.size(); ++i)
      canvas[i] = {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
    played.starts.push_back(played.total);
    played.pictures.push_back(std::move(canvas));
    // WebP reports when a frame ends, not how long it lasts, so the value replaces the total
    // instead of being added to it.
    played.total = ends;
  }
  WebPAnimDecoderDelete(decoder);
  return played;
}

// The run's own duration on the simulated clock, and its key waits, with no hold.
std::pair<Nanoseconds, int> plain_run(void (*entry)(), const std::string& keys) {
  struct Counting : pc::Host {
    hosts::BytesKeySource source;
    int waits = 0;
    explicit Counting(const std::string& k) : source(k) {}
    void await_key(pc::Machine& m) override {
      // Counted before a key is sought, so a wait that finds no key left counts too.
      ++waits;
      if (!hosts::feed_one_key(source, m.keyboard())) throw pc::ProgramEnd{pc::end_of_input_status};
    }
  } host(keys);
  pc::Machine machine(&host);
  common::run_program(machine, entry);
  return {machine.now(), host.waits};
}

fs::path temporary(const std::string& name) {
  return fs::temp_directory_path() / ("recording_" + std::to_string(::getpid()) + "_" + name);
}

TEST(Recording, PlaysAsTheScreenWasShownAtEachRetraceForAsLongAsTheRunAndItsHolds) {
  struct Case {
    const char* what;
    void (*entry)();
    std::string keys;
  };
  const Case cases[] = {
      {"advert: two screens and the fades", advert::program, "  "},
      {"intro: the wipes, the fade and the blinking credit", intro::program, "  "},
  };
  const render_tool::RecordOptions options{.hold_seconds = 1.5};
  for (const Case& k : cases) {
    std::vector<std::pair<Nanoseconds, Canvas>> shots;
    const auto recorded = render_tool::record_shots(
        k.entry, k.keys, options, [&](const render_tool::Shot& s) { shots.emplace_back(s.at, s.canvas); });
    ASSERT_FALSE(shots.empty());
    // A shot is a screen that looks different: the advert's fades pass through palettes that hold black
    // twice, where other indices show the same.
    for (std::size_t i = 1; i < shots.size(); ++i)
      EXPECT_FALSE(shots[i].second == shots[i - 1].second) << k.what << ": shot " << i << " shows the same";
    const auto [duration, waits] = plain_run(k.entry, k.keys);
    const auto hold = static_cast<Nanoseconds>(options.hold_seconds * 1e9);
    EXPECT_EQ(recorded.ends, duration + static_cast<Nanoseconds>(waits + 1) * hold) << k.what;

    for (const char* format : {".gif", ".webp"}) {
      SCOPED_TRACE(std::string(k.what) + ", " + format);
      const fs::path file = temporary(std::string("run") + format);
      render_tool::record_program(k.entry, k.keys, file, options);
      const Played played = std::string(format) == ".gif" ? play_gif(file) : play_webp(file);
      ASSERT_FALSE(played.starts.empty());

      // Each frame shows the last retrace's screen that began before the next frame does.
      const Nanoseconds first = shots.front().first;
      const auto in_units = [&](Nanoseconds t) {
        return std::lround(static_cast<double>(t - first) / static_cast<double>(played.unit));
      };
      std::size_t next_shot = 0;
      for (std::size_t f = 0; f < played.starts.size(); ++f) {
        const long next_start = f + 1 < played.starts.size() ? played.starts[f + 1] : played.total;
        while (next_shot < shots.size() && in_units(shots[next_shot].first) < next_start) ++next_shot;
        ASSERT_GT(next_shot, 0u);
        ASSERT_TRUE(played.pictures[f] == shots[next_shot - 1].second)
            << "frame " << f << " of " << played.starts.size();
      }
      EXPECT_EQ(next_shot, shots.size()) << "every retrace's screen reached the recording";

      // The frames' times add up to the run and its holds, within one retrace.
      const double total = static_cast<double>(played.total) * static_cast<double>(played.unit);
      EXPECT_NEAR(total, static_cast<double>(recorded.ends), static_cast<double>(pc::timing::retrace_period));
      if (std::string(format) == ".gif") {
        for (std::size_t f = 0; f + 1 < played.starts.size(); ++f) {
          EXPECT_GE(played.starts[f + 1] - played.starts[f], 2)
              << "frame " << f << " is shorter than 2/100 s";
        }
      }
      fs::remove(file);
    }
  }
}

// A frame rate leaves out steps of a fade or a wipe, never a screen that stayed for a frame's time,
// the last one included.
TEST(Recording, AFrameRateKeepsEveryScreenShownForAFramesTime) {
  using Shots = std::vector<std::pair<Nanoseconds, Canvas>>;
  const auto shots_of = [](void (*entry)(), const render_tool::RecordOptions& options, Nanoseconds& ends) {
    Shots shots;
    ends = render_tool::record_shots(entry, "  ", options, [&](const render_tool::Shot& s) {
             shots.emplace_back(s.at, s.canvas);
           }).ends;
    return shots;
  };
  const Nanoseconds spacing = pc::timing::second / 10;
  for (void (*entry)() : {advert::program, intro::program}) {
    Nanoseconds ends = 0;
    const Shots every = shots_of(entry, {.hold_seconds = 1}, ends);
    // This call overwrites ends, so the last screen below is measured to the end of the capped
    // run.
    const Shots capped = shots_of(entry, {.hold_seconds = 1, .frames_per_second = 10}, ends);
    ASSERT_FALSE(capped.empty());
    EXPECT_LT(capped.size() * 3, every.size()) << "the fades' and the wipes' steps are left out";
    for (std::size_t i = 1; i < capped.size(); ++i) EXPECT_GE(capped[i].first - capped[i - 1].first, spacing);
    for (std::size_t i = 0; i < every.size(); ++i) {
      const Nanoseconds from = every[i].first;
      const Canvas& screen = every[i].second;
      const Nanoseconds until = i + 1 < every.size() ? every[i + 1].first : ends;
      if (until - from < spacing) continue;
      // The kept shot may start later than the screen did, because of the spacing: after a shot at
      // 950 ms, a screen shown from 1000 to 1200 ms can first be taken at 1050. It must still show
      // that same screen.
      const bool kept = std::any_of(capped.begin(), capped.end(), [&](const auto& c) {
        return c.first >= from && c.first < until && c.second == screen;
      });
      EXPECT_TRUE(kept) << "the screen shown from " << from << " ns to " << until << " ns";
    }
  }
}

TEST(Recording, TheCreditBlinksThroughTheHoldAtTheEnd) {
  const render_tool::RecordOptions options{.hold_seconds = 2};
  std::vector<Nanoseconds> times;
  const auto recorded = render_tool::record_shots(intro::program, "  ", options,
                                                  [&](const render_tool::Shot& s) { times.push_back(s.at); });
  const auto in_hold = std::count_if(times.begin(), times.end(), [&](Nanoseconds t) {
    // The window is the final hold, so the 2e9 has to match hold_seconds above.
    return t > recorded.ends - static_cast<Nanoseconds>(2e9);
  });
  // The group's name turns every 16 retraces and the cursor under it every 8: 140 retraces make 17 turns.
  EXPECT_GE(in_hold, 17);
  EXPECT_LE(in_hold, 20);  // and the credit itself coming up
}

TEST(Recording, SameKeysSameFileAndABarMoveIsASmallRectangle) {
  // The length is given because the string holds zero bytes, at which a plain literal would end.
  // Each zero introduces an extended key: down, down, up, then Escape as a single byte, 7 in all.
  const std::string keys("\0\x50\0\x50\0\x48\x1b", 7);
  for (const char* format : {".gif", ".webp"}) {
    SCOPED_TRACE(format);
    const fs::path one = temporary(std::string("one") + format);
    const fs::path two = temporary(std::string("two") + format);
    render_tool::record_program(viewer::program, keys, one, {});
    render_tool::record_program(viewer::program, keys, two, {});
    EXPECT_EQ(content::read_file(one), content::read_file(two));
    if (std::string(format) == ".gif") {
      const Played played = play_gif(one);
      // The menu, three bar moves, the credit: the moves redraw two rows of the list, 32 pixels high.
      ASSERT_GE(played.heights.size(), 5u);
      // The first frame has nothing to build on and covers the full height of the screen.
      EXPECT_EQ(played.heights[0], 400);
      const auto moves =
          std::count_if(played.heights.begin(), played.heights.end(), [](int h) { return h <= 32; });
      EXPECT_GE(moves, 3);
    }
    fs::remove(one);
    fs::remove(two);
  }
}

// An ANSI animation made for the test, recorded arriving at 9600 bits a second: a ball crossing row 5,
// each place held by sequences that draw nothing for longer than a retrace's 14 bytes.
TEST(Recording, AnAnimationAtNineThousandSixHundredHasAFrameForEveryPlaceAndTheSameFileEachTime) {
  const std::string animation = "\x1b[2J" + testing_support::ball_crossing_row_five();
  const render_tool::RecordOptions options = playing_one_file("ball.ans", animation, 9600);
  const fs::path one = temporary("ball-one.gif");
  const fs::path two = temporary("ball-two.gif");
  render_tool::record_program(play::program, "", one, options);
  render_tool::record_program(play::program, "", two, options);
  EXPECT_EQ(content::read_file(one), content::read_file(two));

  const Played played = play_gif(one);
  // Which of row 5's first eight cells (9x16 pixels each, on a 720-pixel canvas) have any lit pixel.
  const auto lit_cells = [](const Canvas& c) {
    std::string cells;
    for (int column = 0; column < 8; ++column) {
      bool lit = false;
      for (int y = 4 * 16; y < 5 * 16 && !lit; ++y) {
        for (int x = column * 9; x < column * 9 + 9 && !lit; ++x) {
          const render::Rgb8 p = c[static_cast<std::size_t>(y * 720 + x)];
          lit = p.r + p.g + p.b > 0;
        }
      }
      cells += lit ? 'O' : '.';
    }
    return cells;
  };
  for (int x = 0; x < 8; ++x) {
    std::string alone(8, '.');
    alone[static_cast<std::size_t>(x)] = 'O';
    SCOPED_TRACE(alone);
    EXPECT_TRUE(std::any_of(played.pictures.begin(), played.pictures.end(),
                            [&](const Canvas& c) { return lit_cells(c) == alone; }));
  }
  fs::remove(one);
  fs::remove(two);
}

// A file recorded arriving is the art alone, held once: it had the player's key hints under it, and its
// last frame was held at the key wait and again at the end.
TEST(Recording, OneFileArrivingIsTheArtAloneHeldOnceUnlessHintsAreAsked) {
  const fs::path piece = temporary("short.ans");
  { std::ofstream(piece, std::ios::binary) << "\x1b[1;33mA SHORT PIECE\x1b[0m\r\n"; }
  struct Case {
    std::string options;
    bool hints;
  };
  for (const Case& c : {Case{"", false}, Case{" --hints", true}}) {
    SCOPED_TRACE(c.options);
    const fs::path out = temporary("short.webp");
    const std::string command = std::string("'") + PRESENTER_RENDER + "' '" + piece.string() +
                                "' --baud 9600 --hold 1 --record '" + out.string() + "'" + c.options;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Played played = play_webp(out);
    ASSERT_FALSE(played.pictures.empty());
    // The arrival takes some 30 ms at 9600 bps, then the one hold.
    EXPECT_GT(played.total * played.unit, 1'000'000'000);
    EXPECT_LT(played.total * played.unit, 1'200'000'000);
    const Canvas& last = played.pictures.back();
    const bool bottom_row_lit =
        std::any_of(last.begin() + 384 * 720, last.end(), [](render::Rgb8 p) { return p.r + p.g + p.b > 0; });
    EXPECT_EQ(bottom_row_lit, c.hints);
    fs::remove(out);
  }
  fs::remove(piece);
}

// The text's own line speed (CSI *r) sets the pace from the byte after it, as the BBS terminals drew
// it: at 115200 bits a second the ball crosses in a retrace or two, at the 2400 it asks for each place
// is seen.
TEST(Recording, AnAnimationThatAsksForItsLineSpeedArrivesAtIt) {
  const std::string ball = testing_support::ball_crossing_row_five();
  const auto places_seen = [&](const std::string& animation) {
    const render_tool::RecordOptions options = playing_one_file("ball.ans", animation, 115200);
    const fs::path gif = temporary("ball-speed.gif");
    render_tool::record_program(play::program, "", gif, options);
    const Played played = play_gif(gif);
    fs::remove(gif);
    std::set<int> seen;
    for (const Canvas& c : played.pictures) {
      for (int column = 0; column < 8; ++column) {
        for (int y = 4 * 16; y < 5 * 16; ++y) {
          for (int x = column * 9; x < column * 9 + 9; ++x) {
            const render::Rgb8 p = c[static_cast<std::size_t>(y * 720 + x)];
            if (p.r + p.g + p.b > 0) seen.insert(column);
          }
        }
      }
    }
    return seen.size();
  };
  EXPECT_LT(places_seen("\x1b[2J" + ball), 8u);
  EXPECT_EQ(places_seen("\x1b[2J\x1b[0;4*r" + ball), 8u);
}

// A palette change (OSC 4) is shown as it arrives: the red block is red until the change comes, then
// the colour it sets, and so it stays.
TEST(Recording, APaletteChangeIsShownAsItArrives) {
  const std::string text =
      "\x1b[41m    \x1b[0m" + std::string(60, ' ') + "\x1b]4;1;#00ff00\x07" + std::string(60, ' ');
  const render_tool::RecordOptions options = playing_one_file("osc.ans", text, 2400);
  const fs::path gif = temporary("osc.gif");
  render_tool::record_program(play::program, "", gif, options);
  const Played played = play_gif(gif);
  fs::remove(gif);
  std::vector<render::Rgb8> block;  // the block's colour in each frame that shows it
  for (const Canvas& c : played.pictures) {
    const render::Rgb8 p = c[static_cast<std::size_t>(8 * 720 + 4)];
    if (p.r + p.g + p.b > 0) block.push_back(p);
  }
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(block.front(), (render::Rgb8{0xAA, 0, 0}));
  EXPECT_EQ(block.back(), (render::Rgb8{0, 0xFF, 0}));
}

}  // namespace
