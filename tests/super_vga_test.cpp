// The super VGA's 640x400 in 256 colours: the BIOS extension's services and their status, display memory
// through the 64 KiB window, the displays' pictures of it; and the player's pieces with pictures in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/keys.h"
#include "common/platform.h"
#include "hosts/drive/tree.h"
#include "hosts/headless.h"
#include "hosts/terminal/display.h"
#include "hosts/terminal/sequences.h"
#include "hosts/web/frame.h"
#include "hosts/window/frame.h"
#include "pc/machine.h"
#include "pc/vesa.h"
#include "play/piece_screen.h"
#include "play/play.h"
#include "render/raster.h"
#include "render/super_raster.h"

namespace {

using pc::vbe::word_at;

TEST(SuperVga, TheServicesAndTheirStatus) {
  pc::Machine m;
  std::array<std::uint8_t, pc::vbe::info_bytes> block{};
  ASSERT_EQ(m.vbe_controller_info(block), pc::vbe::status_done);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 4), "VESA");
  EXPECT_EQ(word_at(block, pc::vbe::info_version), 0x0102);
  EXPECT_EQ(word_at(block, pc::vbe::info_memory), 4);  // 64 KiB blocks
  // The list of modes where its far pointer leads, in the BIOS's ROM.
  const auto segment = word_at(block, pc::vbe::info_modes + 2);
  const auto offset = word_at(block, pc::vbe::info_modes);
  std::vector<std::uint16_t> modes;
  for (std::size_t at = offset;; at += 2) {
    const auto mode = static_cast<std::uint16_t>(m.load(segment, at) | m.load(segment, at + 1) << 8);
    if (mode == 0xFFFF || modes.size() > 8) break;
    modes.push_back(mode);
  }
  EXPECT_EQ(modes, std::vector<std::uint16_t>{0x100});
  EXPECT_EQ(m.load(word_at(block, pc::vbe::info_name + 2), word_at(block, pc::vbe::info_name)), 'P');

  ASSERT_EQ(m.vbe_mode_info(0x100, block), pc::vbe::status_done);
  EXPECT_EQ(word_at(block, pc::vbe::mode_width), 640);
  EXPECT_EQ(word_at(block, pc::vbe::mode_height), 400);
  EXPECT_EQ(word_at(block, pc::vbe::mode_line_bytes), 640);
  EXPECT_EQ(word_at(block, pc::vbe::mode_granularity), 64);
  EXPECT_EQ(word_at(block, pc::vbe::mode_segment_a), 0xA000);
  EXPECT_EQ(block[pc::vbe::mode_window_a], 0x07);
  EXPECT_EQ(block[pc::vbe::mode_bits_per_pixel], 8);
  EXPECT_EQ(block[pc::vbe::mode_memory_model], 4);

  // Each call in order, on one machine, with the status it gives and the mode after it.
  struct Case {
    const char* what;
    std::uint16_t (*call)(pc::Machine&);
    std::uint16_t status;
    std::uint16_t mode_after;
  };
  const Case cases[] = {
      {"a mode not offered",
       [](pc::Machine& x) {
         std::array<std::uint8_t, pc::vbe::info_bytes> b{};
         return x.vbe_mode_info(0x101, b);
       },
       pc::vbe::status_failed, 0x03},
      {"the window outside mode 100h", [](pc::Machine& x) { return x.vbe_set_window(0, 1); },
       pc::vbe::status_wrong_mode, 0x03},
      {"mode 101h", [](pc::Machine& x) { return x.vbe_set_mode(0x101); }, pc::vbe::status_failed, 0x03},
      {"a linear frame buffer", [](pc::Machine& x) { return x.vbe_set_mode(0x4100); }, pc::vbe::status_failed,
       0x03},
      {"mode 100h", [](pc::Machine& x) { return x.vbe_set_mode(0x100); }, pc::vbe::status_done, 0x100},
      {"window A to its last place", [](pc::Machine& x) { return x.vbe_set_window(0, 3); },
       pc::vbe::status_done, 0x100},
      {"window A past memory", [](pc::Machine& x) { return x.vbe_set_window(0, 4); }, pc::vbe::status_failed,
       0x100},
      {"window B", [](pc::Machine& x) { return x.vbe_set_window(1, 0); }, pc::vbe::status_failed, 0x100},
      {"the VGA's mode 13h", [](pc::Machine& x) { return x.vbe_set_mode(0x13); }, pc::vbe::status_done, 0x13},
      {"text mode through AH=00h",
       [](pc::Machine& x) {
         x.bios_set_mode(pc::mode_text);
         return pc::vbe::status_done;
       },
       pc::vbe::status_done, 0x03},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(m), c.status) << c.what;
    std::uint16_t mode = 0;
    EXPECT_EQ(m.vbe_current_mode(mode), pc::vbe::status_done);
    EXPECT_EQ(mode, c.mode_after) << c.what;
  }
  std::uint16_t position = 9;
  m.vbe_set_mode(0x100);
  m.vbe_set_window(0, 2);
  EXPECT_EQ(m.vbe_window(0, position), pc::vbe::status_done);
  EXPECT_EQ(position, 2);
}

// The 256,000 bytes of a frame written a window at a time.
void write_frame(pc::Machine& m, const std::vector<std::uint8_t>& frame) {
  for (std::uint16_t w = 0; w < 4; ++w) {
    ASSERT_EQ(m.vbe_set_window(0, w), pc::vbe::status_done);
    const std::size_t from = w * pc::vbe::window_bytes;
    m.store_block(pc::segment_graphics, 0,
                  std::span(frame).subspan(from, std::min(pc::vbe::window_bytes, frame.size() - from)));
  }
}

// Each pixel's index its line's low byte.
void write_lines(pc::Machine& m) {
  std::vector<std::uint8_t> frame(pc::vbe::frame_bytes);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i / 640);
  write_frame(m, frame);
}

TEST(SuperVga, AFrameWrittenAWindowAtATimeIsShownWholeThroughTheDac) {
  pc::Machine m;
  ASSERT_EQ(m.vbe_set_mode(0x100), pc::vbe::status_done);
  EXPECT_FALSE(m.video().text());
  write_lines(m);
  m.bios_set_dac_block(200, std::array<std::uint8_t, 3>{63, 0, 63});
  // Line 399 (index 399 & 0xFF = 143), line 200 (index 200): across the windows' seams.
  render::Image shown;
  render::draw_screen(m, {}, shown);
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 400);
  EXPECT_EQ(shown.index_at(639, 399), 143);
  EXPECT_EQ(shown.index_at(0, 102), 102);  // in the second window: 65,536 is line 102's
  EXPECT_EQ(shown.at(5, 200), (render::Rgb8{255, 0, 255}));
  render::Image native;
  render::draw_native(m, {}, native);
  EXPECT_EQ(native.pixels, shown.pixels);
  // The window and the page show the same 640x400.
  hosts::window::Frame window;
  render::Image scratch;
  hosts::window::draw_frame(m, scratch, window);
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 400);
  hosts::web::Frame page;
  hosts::web::draw_frame(m, scratch, page);
  EXPECT_EQ(page.width, 640);
  EXPECT_EQ(page.rgba[(200 * 640 + 5) * 4 + 1], 0);

  // A set with bit 15 keeps display memory; a plain one clears it, and loads mode 0x13's colours.
  m.vbe_set_mode(0x8100);
  EXPECT_EQ(m.super_memory().frame()[639 * 1 + 640 * 398], 142);
  m.vbe_set_mode(0x100);
  EXPECT_EQ(m.super_memory().frame()[640 * 398], 0);
  EXPECT_EQ(m.dac().entry(200), pc::Rgb6{});

  // A text mode set afterwards shows text again, and the window has no mode to move in.
  m.bios_set_mode(pc::mode_text);
  render::draw_screen(m, {}, shown);
  EXPECT_EQ(shown.width, 720);
  EXPECT_EQ(m.vbe_set_window(0, 1), pc::vbe::status_wrong_mode);
}

TEST(SuperVga, TheTerminalsReducedPictureKeepsAStrokeOnePixelThin) {
  pc::Machine m;
  m.vbe_set_mode(0x100);
  // A vertical stroke one pixel wide, colour 200, over a background of 1.
  std::vector<std::uint8_t> line(640, 1);
  line[101] = 200;
  for (int y = 0; y < 400; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * 640;
    m.vbe_set_window(0, static_cast<std::uint16_t>(at / pc::vbe::granularity));
    const std::size_t in_window = at % pc::vbe::granularity;
    const std::size_t first = std::min<std::size_t>(640, pc::vbe::window_bytes - in_window);
    m.store_block(pc::segment_graphics, in_window, std::span(line).first(first));
    if (first < 640) {
      m.vbe_set_window(0, static_cast<std::uint16_t>(at / pc::vbe::granularity + 1));
      m.store_block(pc::segment_graphics, 0, std::span(line).subspan(first));
    }
  }
  std::vector<std::uint8_t> frame(pc::frame_buffer_bytes);
  render::reduce_super(m, std::span<std::uint8_t, pc::frame_buffer_bytes>(frame.data(), frame.size()));
  for (int y = 0; y < 200; y += 37) {
    EXPECT_EQ(frame[static_cast<std::size_t>(y * 320 + 50)], 200) << y;
    EXPECT_EQ(frame[static_cast<std::size_t>(y * 320 + 51)], 1) << y;
  }
}

// The terminal shows the mode as it shows mode 0x13: an image of its own 640x400 where it takes them
// (two strokes side by side, a pixel wide each, both in it, where 320x200 keeps one), else block symbols
// in its colours; and text again once a text mode is set.
TEST(SuperVga, TheTerminalShowsTheModeAsAnImageOrSymbols) {
  using namespace hosts::terminal;
  struct Case {
    ImageForm form;
    std::vector<std::string> shows;
  };
  const Case cases[] = {
      {ImageForm::kitty, {"\x1b_Ga=T,C=1,q=2,f=24,o=z,s=640,v=400,"}},
      {ImageForm::sixels, {"\x1bP", "#200;2;", "#201;2;"}},
      {ImageForm::symbols, {"48;2;0;0;170"}},  // cells in the picture's blue
  };
  std::vector<std::uint8_t> strokes(pc::vbe::frame_bytes, 1);
  for (std::size_t y = 0; y < 400; ++y) {
    strokes[y * 640 + 100] = 200;
    strokes[y * 640 + 101] = 201;
  }
  for (const Case& c : cases) {
    pc::Machine m;
    m.vbe_set_mode(0x100);
    write_frame(m, strokes);
    Display display({ColourForm::direct, c.form}, {80, 25, 10, 20});
    std::string out;
    display.frame(m, out);
    for (const std::string& s : c.shows) EXPECT_NE(out.find(s), std::string::npos) << s;
    m.bios_set_mode(pc::mode_text);
    m.advance(pc::timing::retrace_period);
    std::string text;
    display.frame(m, text);
    if (c.form == ImageForm::kitty) {
      EXPECT_NE(text.find(seq::kitty_delete_all), std::string::npos);
    }
  }
}

// --- the player's pieces with pictures -------------------------------------------------------------

// A piece of 80x40 cells: a full block in red at its top left, a letter A in yellow on blue in each
// cell of row 30, each row's last cell a block of a colour of its own, and a picture at row 2, column 3.
art::Piece pictured(std::vector<std::uint32_t> pixels, int width, int height) {
  art::Piece p;
  p.format = art::Format::ansi;
  p.width = 80;
  p.height = 40;
  p.cells.assign(80 * 40, art::Cell{' ', 0x07});
  p.cells[0] = {0xDB, 0x04};
  for (int c = 0; c < 80; ++c) p.cells[static_cast<std::size_t>(30 * 80 + c)] = {'A', 0x1E};
  for (int r = 0; r < 40; ++r)
    p.cells[static_cast<std::size_t>(r * 80 + 79)] = {0xDB, static_cast<std::uint8_t>(r % 15 + 1)};
  p.pictures.push_back({2, 3, width, height, std::move(pixels)});
  return p;
}

struct Seen {
  std::vector<std::uint8_t> pixels;  // the screen's, at each key wait
  std::vector<render::Rgb8> palette;
};

std::vector<Seen> run_piece(const art::Piece& piece, std::string keys) {
  std::vector<Seen> seen;
  pc::Machine machine;
  hosts::BytesKeySource source(std::move(keys));
  hosts::HeadlessHost host(source);
  host.on_wait([&](pc::Machine& m) {
    render::Image image;
    render::draw_screen(m, {}, image);
    if (image.width == 640 && image.height == 400) seen.push_back({image.pixels, image.palette});
  });
  machine.attach(&host);
  common::run_program(machine, [&] {
    play::Settings settings;
    play::Entry entry;
    entry.name = "piece.ans";
    play::show_pictured_piece(entry, piece, {}, settings, true, art::AnsiRules::scene);
  });
  return seen;
}

std::uint8_t at(const Seen& s, int x, int y) {
  return s.pixels[static_cast<std::size_t>(y * 640 + x)];
}

TEST(PicturedPiece, TheTextsGlyphsThePictureOverThemAndTheScrollByRows) {
  // A 16x16 picture of pure green, which the cube has, but its first pixel clear.
  std::vector<std::uint32_t> pixels(16 * 16, 0x00FF00);
  pixels[0] = pc::Picture::clear;
  const art::Piece piece = pictured(pixels, 16, 16);
  const std::string down = {0x00, common::keys::scan_down};
  const std::string up = {0x00, common::keys::scan_up};
  const std::string page_down = {0x00, common::keys::scan_page_down};
  const std::vector<Seen> seen = run_piece(piece, down + down + page_down + up + "\x1b");
  ASSERT_EQ(seen.size(), 5u);
  const Seen& first = seen[0];
  EXPECT_EQ(first.palette[at(first, 3, 7)], (render::Rgb8{0xAA, 0, 0}));  // the block, red
  const std::uint8_t green = at(first, 3 * 8 + 1, 2 * 16);
  EXPECT_EQ(first.palette[green], (render::Rgb8{0, 255, 0}));
  EXPECT_EQ(at(first, 3 * 8 + 15, 2 * 16 + 15), green);
  EXPECT_EQ(at(first, 3 * 8 + 16, 2 * 16), 0);  // past it, the cells' black
  EXPECT_EQ(at(first, 3 * 8, 2 * 16), 0);       // the clear pixel leaves the cell's
  // One row down the picture is 16 lines higher; two, it is at the top.
  EXPECT_EQ(at(seen[1], 3 * 8 + 1, 16), green);
  EXPECT_EQ(at(seen[2], 3 * 8 + 1, 0), green);
  // Each screen as a whole drawing of its view shows it: the rows moved and those drawn in agree.
  const int tops[] = {0, 1, 2, 15, 14};
  const play::PicturedPiece p = play::pictured_piece(piece);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    play::View v;
    v.screen_rows = v.rows = 25;
    v.top = tops[i];
    std::vector<std::uint8_t> whole(pc::vbe::frame_bytes, 0);
    play::draw_pictured_rows(p, v, 0, 25, whole);
    // But for the last row, which says where the view is once it moves: black on cyan at its end.
    const std::size_t rows_above = 24 * 16 * 640;
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + rows_above, seen[i].pixels.begin()))
        << "screen " << i;
    EXPECT_EQ(at(seen[i], 639, 24 * 16), i == 0 ? whole[rows_above + 639] : 3) << "screen " << i;
  }
  // The row of As, at row 30, is on screen at the last top (14): its glyph's pixels yellow on blue.
  const Seen& last = seen[4];
  int yellow = 0;
  for (int y = 16 * 16; y < 17 * 16; ++y) {
    for (int x = 0; x < 8; ++x) yellow += last.palette[at(last, x, y)] == render::Rgb8{255, 255, 85};
  }
  EXPECT_GT(yellow, 10);
  EXPECT_EQ(last.palette[at(last, 0, 16 * 16)], (render::Rgb8{0, 0, 0xAA}));
}

TEST(PicturedPiece, APicturesColoursDiffusedAverageTheirSource) {
  // A colour between the cube's levels and no grey: a single entry for it would band.
  const std::uint32_t source = 0x7A3D1E;
  const art::Piece piece = pictured(std::vector<std::uint32_t>(64 * 64, source), 64, 64);
  const play::PicturedPiece p = play::pictured_piece(piece);
  ASSERT_EQ(p.pictures.size(), 1u);
  const auto& mapped = p.pictures[0].pixels;
  std::array<long, 3> sum{};
  std::array<bool, 256> used{};
  for (const std::uint16_t e : mapped) {
    ASSERT_LT(e, 256);
    used[e] = true;
    const pc::Rgb6 c = p.palette[e];
    sum[0] += pc::widen_component(c.r);
    sum[1] += pc::widen_component(c.g);
    sum[2] += pc::widen_component(c.b);
  }
  const auto n = static_cast<double>(mapped.size());
  EXPECT_NEAR(static_cast<double>(sum[0]) / n, 0x7A, 4);
  EXPECT_NEAR(static_cast<double>(sum[1]) / n, 0x3D, 4);
  EXPECT_NEAR(static_cast<double>(sum[2]) / n, 0x1E, 4);
  EXPECT_GT(std::count(used.begin(), used.end(), true), 1);
  // A cell's own 24-bit colour goes to the nearest entry, the piece's 16 first among equals.
  EXPECT_EQ(play::nearest_entry(p.palette, 0xAA0000), 4);
  EXPECT_EQ(p.palette[play::nearest_entry(p.palette, 0x00FF00)], (pc::Rgb6{0, 63, 0}));
}

}  // namespace

namespace {

// The player at a line speed on a piece with pictures: the screen comes in over the retraces in the
// super VGA's mode, the arrival's hints along the bottom, and ends as the piece is shown at once.
struct Frames final : pc::Host {
  std::string keys;
  std::vector<std::size_t> lit;  // at each retrace in the mode: the pixels not black
  std::vector<bool> hints_row;   // and whether the bottom row has the hints' cyan
  std::vector<std::vector<std::uint8_t>> at_waits;
  std::vector<pc::Video> videos;  // the video state at each wait
  void retrace(pc::Machine& m) override {
    if (m.video().mode != pc::mode_super_graphics) return;
    render::Image shown;
    render::draw_screen(m, {}, shown);
    lit.push_back(
        static_cast<std::size_t>(std::count_if(shown.pixels.begin(), shown.pixels.end(), [&](std::uint8_t c) {
          return shown.palette[c] != render::Rgb8{};
        })));
    const std::size_t bottom = static_cast<std::size_t>(24 * 16 + 8) * 640;
    hints_row.push_back(std::any_of(shown.pixels.begin() + static_cast<std::ptrdiff_t>(bottom),
                                    shown.pixels.begin() + static_cast<std::ptrdiff_t>(bottom + 640),
                                    [&](std::uint8_t c) {
                                      return shown.palette[c] == render::Rgb8{0, 0xAA, 0xAA};
                                    }));
  }
  void await_key(pc::Machine& m) override {
    render::Image shown;
    render::draw_screen(m, {}, shown);
    at_waits.push_back(shown.pixels);
    videos.push_back(m.video());
    if (keys.empty()) throw pc::ProgramEnd{0};
    m.keyboard().push({static_cast<std::uint8_t>(keys.front()), 0});
    keys.erase(0, 1);
  }
};

Frames play_fixture(std::uint32_t baud, bool symbols_only = false) {
  std::ifstream in(std::string(PRESENTER_SOURCE_DIR) + "/tests/data/art/sixel-pictures.ans",
                   std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  auto drive = std::make_shared<hosts::DriveTree>();
  hosts::DriveTree::add(drive->root(), hosts::DriveTree::file("pictures.ans", {file.begin(), file.end()}));
  Frames host;
  host.keys = "\x1b";
  pc::Machine machine;
  machine.mount(drive);
  machine.set_command_tail(play::command_tail_for(baud, false, symbols_only, symbols_only));
  machine.attach(&host);
  common::run_program(machine, play::program);
  return host;
}

TEST(PicturedPiece, ArrivesAtALineSpeedAndEndsAsShownAtOnce) {
  const Frames at_once = play_fixture(0);
  const Frames arriving = play_fixture(2400);
  ASSERT_EQ(at_once.at_waits.size(), 1u);
  ASSERT_EQ(arriving.at_waits.size(), 1u);
  ASSERT_GT(arriving.lit.size(), 70u) << "some seconds of retraces at 240 bytes a second";
  EXPECT_LT(arriving.lit[arriving.lit.size() / 4], arriving.lit.back())
      << "a quarter of the way, less is drawn";
  EXPECT_TRUE(arriving.hints_row[arriving.hints_row.size() / 2]) << "the arrival's hints";
  EXPECT_EQ(arriving.at_waits[0], at_once.at_waits[0]) << "arrived: the piece as it is shown at once";
  EXPECT_TRUE(at_once.hints_row.empty() || at_once.hints_row.back())
      << "the view's hints under a short piece";
}

// On a terminal that shows no images the screen of pixels would be block symbols, its text unreadable:
// the piece is shown in text mode, its pictures as half blocks among the cells.
TEST(PicturedPiece, WhereTheScreenOfPixelsIsSymbolsThePicturesAreHalfBlocksInText) {
  const Frames host = play_fixture(0, true);
  EXPECT_TRUE(host.lit.empty()) << "never the super VGA's mode";
  ASSERT_EQ(host.videos.size(), 1u);
  const pc::Video& video = host.videos[0];
  ASSERT_EQ(video.mode, pc::mode_text);
  // The landscape's cells, from row 1, column 2 (64 pixels: 8 cells): upper half blocks, the sky's
  // blue over the hills' green lower down.
  int blocks = 0;
  for (int r = 1; r < 4; ++r) {
    for (int c = 2; c < 10; ++c) blocks += video.text_page[video.cell_at(r, c)] == 0xDF;
  }
  EXPECT_GT(blocks, 16);
  const std::uint8_t sky = video.text_page[video.cell_at(1, 3) + 1];
  const std::uint8_t hills = video.text_page[video.cell_at(3, 9) + 1];
  EXPECT_NE(sky, hills);
  const std::string caption(reinterpret_cast<const char*>(&video.text_page[0]), 1);
  EXPECT_EQ(caption, "A") << "the text as text";
}

}  // namespace
