// A recording of a run that sounds carries its sound: the WAV beside it, read back by libsndfile, holds
// the speaker's notes at their pitches, heard as the frames that go with them are seen.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/platform.h"
#include "pc/speaker_samples.h"
#include "tools/render/recording.h"

namespace {

namespace fs = std::filesystem;
using pc::timing::Nanoseconds;

struct Tone {
  char letter;  // shown as the note starts
  double hz;
  std::uint32_t waits;  // its length, in busy-wait iterations (1 us each)
};
constexpr Tone tune[] = {
    {'C', 261.63, 300'000}, {'E', 329.63, 300'000}, {'G', 392.0, 200'000}, {'c', 523.25, 400'000}};
constexpr std::uint32_t rest = 100'000;

// A program of the test's own: each note's letter on the screen and the note on the speaker together,
// a rest between, then a key wait.
void tune_program() {
  common::set_video_mode(0x03);
  common::hide_cursor();                        // the screen changes only as a note starts
  common::port_out(pc::port_timer_mode, 0xB6);  // channel 2: low then high byte, mode 3
  std::uint8_t column = 0;
  for (const Tone& t : tune) {
    const auto divisor =
        static_cast<std::uint16_t>(std::lround(static_cast<double>(pc::timer_clock_hz) / t.hz));
    common::port_out(pc::port_timer_channel_2, static_cast<std::uint8_t>(divisor & 0xFF));
    common::port_out(pc::port_timer_channel_2, static_cast<std::uint8_t>(divisor >> 8));
    common::poke(0xB800, 2 * column++, static_cast<std::uint8_t>(t.letter));
    common::port_out(pc::port_system_control, common::port_in(pc::port_system_control) | 0x03);
    common::busy_wait(t.waits);
    common::port_out(pc::port_system_control, common::port_in(pc::port_system_control) & 0xFC);
    common::busy_wait(rest);
  }
  common::wait_key();
  common::exit_program();
}

void silent_program() {
  common::set_video_mode(0x03);
  common::poke(0xB800, 0, 'A');
  common::wait_key();
  common::exit_program();
}

fs::path temporary(const std::string& name) {
  return fs::temp_directory_path() / ("sound_" + std::to_string(::getpid()) + "_" + name);
}

struct Wave {
  SF_INFO info{};
  std::vector<short> samples;
};
Wave read_wave(const fs::path& path) {
  Wave w;
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &w.info);
  if (f == nullptr) {
    ADD_FAILURE() << "libsndfile cannot read " << path << ": " << sf_strerror(nullptr);
    return w;
  }
  w.samples.resize(static_cast<std::size_t>(w.info.frames));
  EXPECT_EQ(sf_read_short(f, w.samples.data(), w.info.frames), w.info.frames);
  sf_close(f);
  return w;
}

TEST(RecordingSound, TheWaveBesideTheRecordingHoldsTheNotesAsTheFramesShowThem) {
  const render_tool::RecordOptions options{.hold_seconds = 0.5};
  for (const char* extension : {".gif", ".webp"}) {
    const fs::path out = temporary(std::string("tune") + extension);
    const render_tool::Recording made = render_tool::record_program(tune_program, " ", out, options);
    const fs::path wav = fs::path(out).replace_extension(".wav");
    EXPECT_EQ(made.sound, wav);
    ASSERT_TRUE(fs::exists(wav)) << extension;
    const Wave wave = read_wave(wav);
    EXPECT_EQ(wave.info.samplerate, 48000);
    EXPECT_EQ(wave.info.channels, 1);
    EXPECT_EQ(wave.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // As long as the recording: its run and the holds, on the same clock.
    const double seconds = static_cast<double>(made.ends) / 1e9;
    EXPECT_NEAR(static_cast<double>(wave.info.frames), seconds * 48000, 1.0) << extension;
    fs::remove(out);
    fs::remove(wav);
  }

  // The frames of the same run after the first (the empty screen): when each letter is first seen.
  std::vector<Nanoseconds> seen;
  render_tool::record_shots(tune_program, " ", options,
                            [&](const render_tool::Shot& shot) { seen.push_back(shot.at); });
  ASSERT_FALSE(seen.empty());
  seen.erase(seen.begin());
  const fs::path out = temporary("tune.gif");
  render_tool::record_program(tune_program, " ", out, options);
  const Wave wave = read_wave(fs::path(out).replace_extension(".wav"));
  fs::remove(out);
  fs::remove(fs::path(out).replace_extension(".wav"));
  ASSERT_EQ(seen.size(), std::size(tune));

  // Each note: where the sound starts (the cone's first swing out of silence), its zero crossings.
  const int loud = pc::SpeakerSamples::full_level / 4;
  std::size_t at = 0;
  for (std::size_t n = 0; n < std::size(tune); ++n) {
    while (at < wave.samples.size() && std::abs(wave.samples[at]) < loud) ++at;
    ASSERT_LT(at, wave.samples.size()) << "note " << n;
    const auto heard = static_cast<Nanoseconds>(static_cast<double>(at) / 48000 * 1e9);
    // Seen at the first retrace after it is heard.
    EXPECT_GE(seen[n] + 21'000, heard) << "note " << n;
    EXPECT_LE(seen[n], heard + pc::timing::retrace_period + 21'000) << "note " << n;
    const auto length = static_cast<std::size_t>(tune[n].waits * 48000ull / 1'000'000);
    int crossings = 0;
    for (std::size_t i = at + 1; i < at + length - 10; ++i)
      crossings += (wave.samples[i - 1] < 0) != (wave.samples[i] < 0);
    const double hz = crossings / 2.0 / (static_cast<double>(length) / 48000);
    EXPECT_NEAR(hz, tune[n].hz, tune[n].hz * 0.01) << "note " << n;
    at += length + rest * 48000ull / 1'000'000 / 2;  // past the click of its end, into the rest
  }
}

TEST(RecordingSound, ASilentRunHasNoWave) {
  const fs::path out = temporary("silent.gif");
  const fs::path wav = fs::path(out).replace_extension(".wav");
  const render_tool::Recording made =
      render_tool::record_program(silent_program, " ", out, {.hold_seconds = 0.5});
  EXPECT_TRUE(made.sound.empty());
  EXPECT_FALSE(fs::exists(wav));
  EXPECT_TRUE(fs::exists(out));
  fs::remove(out);
}

}  // namespace
