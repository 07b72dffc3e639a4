// Doors that outside input comes through, and behaviours nothing else pinned: each test names the fault
// it guards against.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "advert/advert.h"
#include "common/palette_fade.h"
#include "common/platform.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "program_run.h"
#include "tools/content_compiler/content.h"

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Overlong forms would let two bytes of garbage spell a control character (C0 83 is Ctrl-C).
TEST(Hardening, Utf8TakesOnlyTheShortestFormOfACharacter) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"\xC3\xA9", true},           // é
      {"\xE2\x82\xAC", true},       // €
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF, the last
      {"\xC0\x83", false},          // Ctrl-C, overlong
      {"\xC0\x9B", false},          // Escape, overlong
      {"\xE0\x80\x83", false},      // Ctrl-C in three bytes
      {"\xF0\x80\x80\x9B", false},  // Escape in four bytes
      {"\xC1\xBF", false},          // 0x7F, overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xC3", false},              // cut off
      {"\x80", false},              // a continuation byte alone
  };
  for (const Case& k : cases) {
    std::u32string out;
    std::size_t bad = 99;
    EXPECT_EQ(pc::cp437::decode_utf8("ab" + k.bytes, out, bad), k.valid) << testing::PrintToString(k.bytes);
    if (!k.valid) {
      EXPECT_EQ(bad, 2u);
    }
  }
}

// A directory given as a file was refused without its name; a 200 MiB file was read whole first.
TEST(Hardening, ContentFilesAreRefusedByKindAndSizeBeforeReading) {
  const fs::path dir = fs::temp_directory_path() / ("hardening_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path huge = dir / "huge.ans";
  { std::ofstream(huge, std::ios::binary).put('x'); }
  fs::resize_file(huge, 200u << 20);  // sparse: nothing to read until someone reads it
  struct Case {
    fs::path file;
    std::string says;
  };
  const Case cases[] = {
      {dir, dir.string() + ": not a file"},
      {dir / "missing.ans", (dir / "missing.ans").string() + ": no such file"},
      {huge, huge.string() + ": 209715200 bytes, larger than any content file may be (4194304)"},
  };
  for (const Case& k : cases) {
    try {
      content::read_file(k.file);
      ADD_FAILURE() << k.file << " was read";
    } catch (const content::Error& e) {
      EXPECT_EQ(std::string(e.what()), k.says);
    }
  }
  fs::remove_all(dir);
}

// A mode set once reset the console's colours; the driver keeps them, as a DOS console driver does.
TEST(Hardening, AModeSetKeepsTheConsolesCurrentColours) {
  pc::Machine m;
  common::run_program(m, [] {
    common::print_text("\x1b[1;33;44m$");
    common::set_video_mode(pc::mode_text);
    common::print_text("x$");
  });
  EXPECT_EQ(m.video().text_page[1], 0x1E);
}

// With standard output redirected, printed texts once reached the screen as well.
TEST(Hardening, RedirectedStandardOutputLeavesTheScreenAlone) {
  pc::Machine m;
  std::string sent;
  m.redirect_stdout([&](std::span<const std::uint8_t> b) { sent.append(b.begin(), b.end()); });
  const pc::Video before = m.video();
  m.dos_print(bytes_of("\x1b[2J\x1b[31mhello\r\n"));
  EXPECT_EQ(sent, "\x1b[2J\x1b[31mhello\r\n");
  EXPECT_EQ(m.video().text_page, before.text_page);
  EXPECT_EQ(m.video().cursor.row, before.cursor.row);
  EXPECT_EQ(m.video().cursor.column, before.cursor.column);
}

// The advert's fades once paused between steps, as the intro's do.
TEST(Hardening, TheAdvertsFadesRunWithNoPause) {
  // Between its two key waits the advert does two fades and prints screen 2, and nothing else.
  struct Timing : pc::Host {
    std::vector<pc::timing::Nanoseconds> waits;
    void await_key(pc::Machine& m) override {
      waits.push_back(m.now());
      m.keyboard().push(pc::plain_key(' '));
    }
  } host;
  pc::Machine m(&host);
  ASSERT_EQ(common::run_program(m, advert::program), 0);
  ASSERT_EQ(host.waits.size(), 2u);
  const pc::timing::Nanoseconds fade = common::fade_steps * 256 * 8 * pc::timing::port_access;
  EXPECT_EQ(host.waits[1] - host.waits[0],
            2 * fade + advert::screen_2.shown().size() * pc::timing::console_byte);
}

// fade_in once stopped when every colour had arrived; it takes its 64 steps whatever the colours.
TEST(Hardening, FadeInTakesExactly64Steps) {
  pc::Machine m;
  common::Palette target{};
  target[0] = 1;  // arrives at the first step
  pc::timing::Nanoseconds took = 0;
  common::run_program(m, [&] {
    for (unsigned i = 0; i < 256; ++i) m.dac().set_entry(i, {});
    const auto start = m.now();
    common::fade_in(target);
    took = m.now() - start;
  });
  EXPECT_EQ(took, 64u * 256 * 8 * pc::timing::port_access);
  EXPECT_EQ(m.dac().entry(0), (pc::Rgb6{1, 0, 0}));
}

// hide_cursor once passed another shape; 0x2000 is the one the BIOS hides the cursor for.
TEST(Hardening, HideCursorPassesTheShape2000) {
  pc::Machine m;
  common::run_program(m, [] { common::hide_cursor(); });
  EXPECT_EQ(m.video().cursor.shape, 0x2000);
  EXPECT_FALSE(m.video().cursor.visible());
}

}  // namespace
