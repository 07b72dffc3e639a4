// The window display: its keys through the shared table (the same codes as the terminal's), where the
// picture goes in a window of any shape, the pixels it shows read back through SDL's dummy driver
// and held against the render tool's raster of the same screen, and the host's keys, break, close
// button, signals and keyboard buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>

#include "common/platform.h"
#include "hosts/terminal/keys.h"
#include "hosts/window/frame.h"
#include "hosts/window/host.h"
#include "hosts/window/keys.h"
#include "hosts/window/scale.h"
#include "hosts/window/screen.h"
#include "render/raster.h"

namespace {

using hosts::KeyPress;
using hosts::window::Frame;
using Kind = KeyPress::Kind;

// Leaves the key code unknown unless a test gives it, so the named keys are recognised by their
// scancode alone.
SDL_Keysym sym(SDL_Scancode scancode, SDL_Keycode keycode = SDLK_UNKNOWN, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.scancode = scancode;
  k.sym = keycode;
  k.mod = mod;
  return k;
}

// Decodes one key's bytes as the terminal host would. The late expiry settles a lone ESC, which
// could otherwise still be the start of a sequence. Anything but exactly one event gives 0xEE,
// 0xEE, a value that none of the expected keys has, so the comparison fails instead of reading a
// missing event.
pc::Keystroke from_terminal(std::string_view bytes) {
  hosts::terminal::KeyDecoder decoder;
  std::vector<hosts::terminal::InputEvent> events;
  decoder.feed(bytes, {}, events);
  decoder.expire(std::chrono::seconds(1), events);
  return events.size() == 1 ? events[0].key : pc::Keystroke{0xEE, 0xEE};
}

TEST(WindowKeys, NamedKeysGiveThePcCodesTheTerminalGivesForThem) {
  struct Case {
    const char* name;
    SDL_Keysym key;
    const char* terminal;  // the same key from a terminal
    pc::Keystroke expected;
  };
  const auto x = pc::extended_key;
  const std::vector<Case> cases = {
      {"Up", sym(SDL_SCANCODE_UP), "\x1b[A", x(0x48)},
      {"Down", sym(SDL_SCANCODE_DOWN), "\x1b[B", x(0x50)},
      {"Left", sym(SDL_SCANCODE_LEFT), "\x1b[D", x(0x4B)},
      {"Right", sym(SDL_SCANCODE_RIGHT), "\x1b[C", x(0x4D)},
      {"Home", sym(SDL_SCANCODE_HOME), "\x1b[H", x(0x47)},
      {"End", sym(SDL_SCANCODE_END), "\x1b[F", x(0x4F)},
      {"Page Up", sym(SDL_SCANCODE_PAGEUP), "\x1b[5~", x(0x49)},
      {"Page Down", sym(SDL_SCANCODE_PAGEDOWN), "\x1b[6~", x(0x51)},
      {"Insert", sym(SDL_SCANCODE_INSERT), "\x1b[2~", x(0x52)},
      {"Delete", sym(SDL_SCANCODE_DELETE), "\x1b[3~", x(0x53)},
      {"F1", sym(SDL_SCANCODE_F1), "\x1bOP", x(0x3B)},
      {"F5", sym(SDL_SCANCODE_F5), "\x1b[15~", x(0x3F)},
      {"F10", sym(SDL_SCANCODE_F10), "\x1b[21~", x(0x44)},
      {"F12", sym(SDL_SCANCODE_F12), "\x1b[24~", x(0x86)},
      {"Enter", sym(SDL_SCANCODE_RETURN), "\r", pc::plain_key(0x0D)},
      {"keypad Enter", sym(SDL_SCANCODE_KP_ENTER), "\x1bOM", pc::plain_key(0x0D)},
      {"Escape", sym(SDL_SCANCODE_ESCAPE), "\x1b", pc::plain_key(0x1B)},
      {"Backspace", sym(SDL_SCANCODE_BACKSPACE), "\x7f", pc::plain_key(0x08)},
      {"Tab", sym(SDL_SCANCODE_TAB), "\t", pc::plain_key(0x09)},
      {"Shift-Tab", sym(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), "\x1b[Z", x(0x0F)},
      {"Shift-Up", sym(SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT), "\x1b[1;2A", x(0x48)},
      {"Ctrl-A", sym(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), "\x01", pc::plain_key(0x01)},
      {"Ctrl-Left", sym(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL), "\x1b[1;5D", x(0x73)},
      {"Ctrl-End", sym(SDL_SCANCODE_END, SDLK_END, KMOD_RCTRL), "\x1b[1;5F", x(0x75)},
      {"Ctrl-Page Up", sym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL), "\x1b[5;5~", x(0x84)},
      {"Alt-X", sym(SDL_SCANCODE_X, SDLK_x, KMOD_LALT), "\x1bx", x(0x2D)},
      {"Alt-1", sym(SDL_SCANCODE_1, SDLK_1, KMOD_LALT),
       "\x1b"
       "1",
       x(0x78)},
      {"keypad 8 without Num Lock", sym(SDL_SCANCODE_KP_8), "\x1b[A", x(0x48)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyPress press = hosts::window::key_press(c.key);
    EXPECT_EQ(static_cast<int>(press.kind), static_cast<int>(Kind::keystroke));
    EXPECT_EQ(press.key, c.expected);
    EXPECT_EQ(from_terminal(c.terminal), c.expected);
  }
}

TEST(WindowKeys, FullScreenBreakAndKeysLeftToText) {
  using hosts::window::key_press;
  EXPECT_EQ(key_press(sym(SDL_SCANCODE_F11)).kind, Kind::toggle_fullscreen) << "F11 is the window's";
  EXPECT_EQ(key_press(sym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)).kind, Kind::toggle_fullscreen);
  EXPECT_EQ(key_press(sym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT)).kind, Kind::toggle_fullscreen);
  EXPECT_EQ(key_press(sym(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL)).kind, Kind::break_key);
  EXPECT_EQ(key_press(sym(SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL)).kind, Kind::toggle_sound)
      << "Ctrl-F12 is the window's: the sound off and on";
  // Characters come as text: their presses give nothing, so that nothing is typed twice.
  EXPECT_EQ(key_press(sym(SDL_SCANCODE_A, SDLK_a)).kind, Kind::none);
  EXPECT_EQ(key_press(sym(SDL_SCANCODE_SPACE, SDLK_SPACE)).kind, Kind::none);
  EXPECT_EQ(key_press(sym(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM)).kind, Kind::none)
      << "a digit, with Num Lock";
  EXPECT_EQ(key_press(sym(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT)).kind, Kind::none) << "AltGr types a character";
  EXPECT_TRUE(key_press(sym(SDL_SCANCODE_X, SDLK_x, KMOD_LALT)).swallow_text) << "Alt-X types no x";
  EXPECT_FALSE(key_press(sym(SDL_SCANCODE_UP)).swallow_text);
}

TEST(WindowKeys, TextIsTypedInCodePage437) {
  using hosts::window::typed;
  // One keystroke for each character, not each byte: the eight bytes of UTF-8 below give five
  // keys.
  const std::vector<pc::Keystroke> expected = {pc::plain_key('a'), pc::plain_key(' '), pc::plain_key(0x82),
                                               pc::plain_key(0xE1), pc::plain_key(0x9C)};
  EXPECT_EQ(typed("a \xC3\xA9\xC3\x9F\xC2\xA3"), expected) << "a, space, e acute, sharp s, pound";
  EXPECT_EQ(typed("\xE2\x82\xAC"), std::vector<pc::Keystroke>{}) << "the euro sign is not in code page 437";
}

TEST(WindowPlacement, TheLargest4To3RectangleCentredAndAWholeEnlargementReachingIt) {
  struct Case {
    int raster_w, raster_h, window_w, window_h;
    hosts::window::Rect shown;
    int prescale_x, prescale_y;
  };
  // In 1600x900 the height limits the picture: 900 * 4 / 3 = 1200 wide, with (1600 - 1200) / 2 =
  // 200 left on each side. The enlargement rounds up on each axis by itself: 1200 / 720 gives 2
  // and 900 / 400 gives 3. It stays between 1 and 8, as the last two cases show, where 7680 / 320
  // would be 24. In 641x480 the odd column halves to a left margin of 0.
  const std::vector<Case> cases = {
      {720, 400, 960, 720, {0, 0, 960, 720}, 2, 2},
      {720, 400, 1600, 900, {200, 0, 1200, 900}, 2, 3},  // wide: bars left and right
      {720, 400, 800, 1000, {0, 200, 800, 600}, 2, 2},   // tall: bars above and below
      {320, 200, 1280, 960, {0, 0, 1280, 960}, 4, 5},
      {320, 200, 641, 480, {0, 0, 640, 480}, 2, 3},
      {720, 400, 320, 240, {0, 0, 320, 240}, 1, 1},  // smaller than the raster: only the smooth scale
      {320, 200, 7680, 5760, {0, 0, 7680, 5760}, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raster_w << "x" << c.raster_h << " in " << c.window_w << "x"
                                    << c.window_h);
    const auto p = hosts::window::place(c.raster_w, c.raster_h, c.window_w, c.window_h);
    EXPECT_EQ(p.shown, c.shown);
    EXPECT_EQ(p.prescale_x, c.prescale_x);
    EXPECT_EQ(p.prescale_y, c.prescale_y);
  }
}

// The steps build on one machine and their order matters: each expectation holds for the cursor,
// cell and mode left by the lines before it. The results are retrace counts, so from retrace 5 the
// cursor turns next at 8 and the blink at 16.
TEST(WindowFrame, TheHostWakesOnlyForTheCursorsAndTheBlinksTurns) {
  pc::Machine machine;
  machine.advance(pc::timing::retrace_period * 5);
  EXPECT_EQ(hosts::next_change(machine), 8u) << "the cursor shows in the text mode the PC starts in";
  machine.bios_set_cursor_shape(pc::hidden_cursor_shape);
  EXPECT_EQ(hosts::next_change(machine), std::nullopt) << "nothing blinks: sleep until a key";
  machine.video().text_page[1] = 0x8F;  // a blank cell set blinking is still nothing to wake for
  EXPECT_EQ(hosts::next_change(machine), std::nullopt);
  // Byte 0 is the character of the cell whose attribute was set above; bit 7 of 0x8F makes it
  // blink, and now there is something to see blinking.
  machine.video().text_page[0] = 'A';
  EXPECT_EQ(hosts::next_change(machine), 16u);
  machine.bios_set_mode(pc::mode_graphics);
  EXPECT_EQ(hosts::next_change(machine), std::nullopt);
}

// --- SDL's dummy driver, which draws in memory
// ---------------------------------------------------------------------

// SDL's drivers other than the one asked for are never tried.
bool use_dummy_driver() {
  // Override priority makes the hint win over a driver named in the environment, so the tests open
  // no real window on a desktop.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    if (std::string_view(SDL_GetVideoDriver(i)) == "dummy") return true;
  }
  return false;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: it has to
// expand in the test's own body to end the test.
#define REQUIRE_DUMMY_DRIVER() \
  if (!use_dummy_driver()) GTEST_SKIP() << "this SDL has no dummy video driver"

std::unique_ptr<hosts::window::Screen> offscreen(int width, int height) {
  use_dummy_driver();  // again: SDL forgets its hints as each screen closes
  return std::make_unique<hosts::window::Screen>(
      hosts::window::Screen::Options{"test", width, height, false});
}

// Pixels are packed with red at shift 16, green at 8 and blue at 0, which is why the callers use
// 16 - 8 * c for channel c.
int channel(std::uint32_t p, int shift) {
  return static_cast<int>((p >> shift) & 0xFF);
}

// Holds the window's pixels against the raster: inside the picture, a window pixel whose neighbourhood
// in the raster (`reach` raster pixels each way, as far as the scaling may blend) is of one colour has
// exactly that colour, and any other lies between the colours of its neighbourhood; outside it is black.
// Returns the share of pixels of one-coloured neighbourhoods, so that a caller knows the check bit.
double compare_with_raster(const Frame& window, const hosts::window::Rect& shown, const render::Image& raster,
                           double reach_x, double reach_y) {
  // After five failures both loops stop, so a wholly wrong picture does not flood the log. The
  // share returned then covers only the pixels reached.
  int uniform = 0;
  int inside = 0;
  int failures = 0;
  for (int y = 0; y < window.height && failures < 5; ++y) {
    for (int x = 0; x < window.width && failures < 5; ++x) {
      const std::uint32_t got = window.at(x, y);
      if (x < shown.x || y < shown.y || x >= shown.x + shown.width || y >= shown.y + shown.height) {
        if (got != 0) {
          ++failures;
          ADD_FAILURE() << "letterbox pixel " << x << "," << y << " is not black";
        }
        continue;
      }
      ++inside;
      // Maps the centre of the window pixel into the raster, hence the half. With a 720-wide
      // raster shown 960 wide, the picture's first pixel falls at 0.5 * 720 / 960 = 0.375. Mapping
      // its corner instead would shift the neighbourhood to one side.
      const double rx = (x - shown.x + 0.5) * raster.width / shown.width;
      const double ry = (y - shown.y + 0.5) * raster.height / shown.height;
      // Starts with the bounds crossed, so that the first raster pixel sampled sets both of them.
      std::array<int, 3> low{255, 255, 255};
      std::array<int, 3> high{0, 0, 0};
      // The neighbourhood is cut off at the raster's edges; without the limits, pixels along the
      // border would read outside the image.
      const int x0 = std::max(0, static_cast<int>(rx - reach_x));
      const int x1 = std::min(raster.width - 1, static_cast<int>(rx + reach_x));
      const int y0 = std::max(0, static_cast<int>(ry - reach_y));
      const int y1 = std::min(raster.height - 1, static_cast<int>(ry + reach_y));
      for (int sy = y0; sy <= y1; ++sy) {
        for (int sx = x0; sx <= x1; ++sx) {
          const std::uint32_t want = hosts::window::pixel_of(raster.at(sx, sy));
          for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], channel(want, 16 - 8 * c));
            high[c] = std::max(high[c], channel(want, 16 - 8 * c));
          }
        }
      }
      // With both bounds equal, the check below allows this one colour only, give or take the
      // rounding step. Such pixels are the strict part of the comparison, so they are counted.
      if (low == high) ++uniform;
      for (int c = 0; c < 3; ++c) {
        const int v = channel(got, 16 - 8 * c);
        // One step either way for rounding in the smooth scale.
        if (v < low[c] - 1 || v > high[c] + 1) {
          ++failures;
          ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << " is " << v << ", not within "
                        << low[c] << "-" << high[c] << " of the raster near " << rx << "," << ry;
          // Leaves the channel loop only: a pixel is reported once, even if several of its
          // channels are wrong.
          break;
        }
      }
    }
  }
  // A picture with no pixels gives 0, which fails the caller's threshold instead of dividing by
  // zero.
  return inside == 0 ? 0.0 : static_cast<double>(uniform) / inside;
}

// A text screen with every glyph in every colour pair, line drawing among them, and the cursor.
void known_text_screen(pc::Machine& machine) {
  auto& page = machine.video().text_page;
  for (std::size_t i = 0; i < pc::text_page_bytes / 2; ++i) {
    page[i * 2] = static_cast<std::uint8_t>(i);
    // The mask clears bit 7, the blink bit, so no character of this screen comes and goes with the
    // blink's phase.
    page[i * 2 + 1] = static_cast<std::uint8_t>((i * 7) & 0x7F);
  }
  machine.bios_set_cursor_position(12, 40);
}

TEST(WindowScreen, ShowsTheRasterOfTheRenderToolScaledTo4To3InAnyWindow) {
  REQUIRE_DUMMY_DRIVER();
  pc::Machine text;
  known_text_screen(text);
  pc::Machine graphics;
  graphics.bios_set_mode(pc::mode_graphics);
  for (std::size_t i = 0; i < pc::frame_buffer_bytes; ++i) {
    // Paints blocks of 10x10 pixels, numbered along rows of 32: the pixel at 25,13 gets 2 + 1 * 32
    // = 34. Numbers past 255 wrap. Flat blocks leave many neighbourhoods of one colour, which are
    // compared most strictly.
    graphics.video().frame_buffer[i] = static_cast<std::uint8_t>((i % 320) / 10 + (i / 320) / 10 * 32);
  }
  // Every component stays within the DAC's 0-63, and no two entries are alike, so neighbouring
  // blocks differ in colour. Entry 100 is 36, 25, 27.
  for (unsigned i = 0; i < 256; ++i)
    graphics.dac().set_entry(i, {static_cast<std::uint8_t>(i & 63), static_cast<std::uint8_t>(i / 4),
                                 static_cast<std::uint8_t>(63 - (i & 63))});

  struct Case {
    const char* name;
    const pc::Machine* machine;
    int width, height;
  };
  // The sizes cover an exact 4:3 window, wider ones and a taller one, so the black bars are
  // checked on the sides as well as above and below.
  for (const Case& c :
       {Case{"text, 960x720", &text, 960, 720}, Case{"text, 1600x900", &text, 1600, 900},
        Case{"text, 640x800", &text, 640, 800}, Case{"mode 0x13, 1280x960", &graphics, 1280, 960},
        Case{"mode 0x13, 1000x600", &graphics, 1000, 600}}) {
    SCOPED_TRACE(c.name);
    auto screen = offscreen(c.width, c.height);
    render::Image scratch;
    Frame frame;
    hosts::window::draw_frame(*c.machine, scratch, frame);
    screen->show(frame);
    const Frame shown = screen->read_back();
    ASSERT_EQ(shown.width, c.width);
    ASSERT_EQ(shown.height, c.height);
    render::Image raster;
    // The render tool's raster, in the phases the window drew.
    render::draw_screen(*c.machine, {.blink_on = c.machine->blink_phase_on(), .cursor_on = true}, raster);
    // Placed by the frame's size and not the raster's, since the frame is what the screen
    // enlarges. In mode 0x13 the two differ, and the prescale would come out wrong.
    const auto place = hosts::window::place(frame.width, frame.height, c.width, c.height);
    // The smooth scale blends a pixel's edge over one pixel of the enlargement: that much of a raster
    // pixel. The tool draws mode 0x13 at 640x480 already, each pixel 2 wide and 2 or 3 high: a row
    // more either way.
    const double per_pixel_x = static_cast<double>(raster.width) / frame.width;
    const double per_pixel_y = static_cast<double>(raster.height) / frame.height;
    const double uneven_rows = c.machine->video().mode == pc::mode_graphics ? 1.0 : 0.0;
    // For mode 0x13 in 1280x960 the prescale is 4 by 5. A frame pixel is 2 by 2.4 raster pixels,
    // so the reach is 2 / 4 = 0.5 across and 2.4 / 5 + 1 = 1.48 down.
    const double share = compare_with_raster(shown, place.shown, raster, per_pixel_x / place.prescale_x,
                                             per_pixel_y / place.prescale_y + uneven_rows);
    // Guards the comparison itself: if nearly every neighbourhood held several colours, the loose
    // bounds could accept a wrong picture.
    EXPECT_GT(share, 0.3) << "most of the picture is compared exactly";
  }
}

// --- the host -----------------------------------------------------------------------------------

void push_key(SDL_Scancode scancode) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym = sym(scancode);
  SDL_PushEvent(&e);
}
void push_text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array; snprintf cuts longer text to fit and keeps the
  // ending NUL.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  SDL_PushEvent(&e);
}
void push_quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// The programs are plain functions that take nothing and capture nothing, so they reach the test's
// list through this pointer. run_in_window sets it for the length of a run; outside one it is null
// and they must not be called.
std::vector<std::uint8_t>* codes_read = nullptr;
void read_until_escape() {
  common::hide_cursor();
  for (;;) {
    // Gives one byte at a time: an extended key takes two reads, 0x00 and then its code, so Down
    // is recorded as 0x00, 0x50.
    const std::uint8_t code = common::wait_key();
    codes_read->push_back(code);
    if (code == 0x1B) return;
  }
}
// Computes for a moment before reading: keys typed meanwhile wait in the keyboard buffer.
void compute_then_read() {
  common::busy_wait(100'000);
  read_until_escape();
}

struct HostRun {
  int status = -1;
  int ending_signal = 0;
  std::vector<std::uint8_t> codes;
};
// Runs the program on a new machine in an offscreen window. The hooks are called as the host
// waits; before runs once the window is open, so SDL can queue its events, but ahead of the
// program's start.
HostRun run_in_window(void (*entry)(), hosts::window::WindowHost::WaitHooks hooks,
                      const std::function<void()>& before = {}) {
  HostRun run;
  codes_read = &run.codes;
  pc::Machine machine;
  hosts::window::WindowHost host(offscreen(640, 480));
  host.on_wait(std::move(hooks));
  if (before) before();
  machine.attach(&host);
  run.status = common::run_program(machine, entry);
  // The host is declared after the machine and destroyed first, so it is detached here to leave
  // the machine no pointer to it.
  machine.attach(nullptr);
  run.ending_signal = host.ending_signal();
  // The list belongs to this call's result, so the pointer must not outlive the run.
  codes_read = nullptr;
  return run;
}

TEST(WindowHost, KeysFromTheWindowReachTheProgram) {
  REQUIRE_DUMMY_DRIVER();
  int waits = 0;
  const HostRun run =
      run_in_window(read_until_escape, {[&](pc::Machine&) {
                                          // The hook is called at every wait; pushing only at the
                                          // first keeps the script from being typed again.
                                          if (waits++ > 0) return;
                                          push_key(SDL_SCANCODE_DOWN);
                                          push_text("x");
                                          push_key(SDL_SCANCODE_F11);  // the window's own: never read
                                          push_key(SDL_SCANCODE_F12);
                                          push_key(SDL_SCANCODE_RETURN);
                                          push_key(SDL_SCANCODE_ESCAPE);
                                        },
                                        {}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.codes, (std::vector<std::uint8_t>{0x00, 0x50, 'x', 0x00, 0x86, 0x0D, 0x1B}));
}

TEST(WindowHost, KeysTypedWhileTheProgramComputesWaitInTheBufferOfFifteen) {
  REQUIRE_DUMMY_DRIVER();
  // The letters are queued before the program starts, and it computes before it reads. It comes to
  // a wait only after emptying the keyboard buffer, and the close event pushed there ends the run,
  // since no Escape is ever typed.
  const HostRun run = run_in_window(compute_then_read, {[](pc::Machine&) { push_quit(); }, {}}, [] {
    for (int i = 0; i < 20; ++i) push_text(std::string(1, static_cast<char>('a' + i)).c_str());
  });
  EXPECT_EQ(run.status, pc::break_status) << "the close button ends the program as the break key does";
  EXPECT_EQ(run.codes, (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l',
                                                  'm', 'n', 'o'}))
      << "the first 15 wait, the rest are dropped as the PC drops them";
}

TEST(WindowHost, CtrlCAndEndingSignalsEndTheRun) {
  REQUIRE_DUMMY_DRIVER();
  const HostRun broken = run_in_window(read_until_escape, {[](pc::Machine&) {
                                                             SDL_Event e{};
                                                             e.type = SDL_KEYDOWN;
                                                             e.key.keysym =
                                                                 sym(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
                                                             SDL_PushEvent(&e);
                                                           },
                                                           {}});
  EXPECT_EQ(broken.status, pc::break_status);
  // The break ends the program inside its wait, so not even a code for Ctrl-C is recorded.
  EXPECT_TRUE(broken.codes.empty());

  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    // The test process signals itself from the hook, while the host is waiting. The host turns the
    // signal into the status a shell would report, 128 plus its number: 143 for SIGTERM, which is
    // 15.
    const HostRun run =
        run_in_window(read_until_escape, {[sig](pc::Machine&) { ::kill(::getpid(), sig); }, {}});
    EXPECT_EQ(run.status, 128 + sig);
    EXPECT_EQ(run.ending_signal, sig) << "for the caller to raise again once the window is closed";
  }
}

}  // namespace

namespace {

// Drawing only what changed gives the window the same pixels as drawing it whole: every window pixel
// that reads a changed raster pixel, through either of its taps, is made again.
TEST(WindowScaler, WhatChangedDrawnAloneIsTheWholeDrawnAgain) {
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (const auto& [w, h, rw, rh] : {std::array{960, 720, 720, 400}, std::array{1000, 600, 320, 200},
                                     std::array{641, 479, 720, 400}, std::array{3000, 2000, 320, 200}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Frame frame{
        .width = rw, .height = rh, .pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(rw * rh))};
    for (auto& p : frame.pixels) p = next() & 0xFFFFFF;
    hosts::window::Scaler partly;
    partly.resize(w, h, rw, rh);
    partly.draw_all(frame);
    for (int step = 0; step < 20; ++step) {
      Frame changed = frame;
      // A few cells' worth of change, at the edges too.
      const int x = static_cast<int>(next() % static_cast<std::uint32_t>(rw));
      const int y = static_cast<int>(next() % static_cast<std::uint32_t>(rh));
      for (int dy = 0; dy < 1 + static_cast<int>(next() % 16) && y + dy < rh; ++dy)
        for (int dx = 0; dx < 1 + static_cast<int>(next() % 27) && x + dx < rw; ++dx)
          changed.pixels[static_cast<std::size_t>((y + dy) * rw + x + dx)] = next() & 0xFFFFFF;
      const hosts::window::Rect rect = hosts::window::changed_rect(frame, changed);
      const hosts::window::Rect drawn = partly.draw_changed(changed, rect);
      EXPECT_GT(drawn.width * drawn.height, 0);
      hosts::window::Scaler whole;
      whole.resize(w, h, rw, rh);
      whole.draw_all(changed);
      ASSERT_EQ(partly.pixels(), whole.pixels()) << "step " << step;
      frame = changed;
    }
    EXPECT_EQ(hosts::window::changed_rect(frame, frame).width, 0);
  }
}

}  // namespace

namespace {

// The wheel and a drag move a piece larger than the screen as its arrows do, for a DOS program with no
// mouse driver: three rows a notch, a key a cell dragged past, the way a hand moves paper.
TEST(WindowMouse, TheWheelAndADragAreCursorKeys) {
  const auto x = pc::extended_key;
  const auto up = x(0x48), down = x(0x50), left = x(0x4B);
  EXPECT_EQ(hosts::window::wheel_keys(0, 1), (std::vector<pc::Keystroke>{down, down, down}));
  EXPECT_EQ(hosts::window::wheel_keys(0, -1), (std::vector<pc::Keystroke>{up, up, up}));
  EXPECT_EQ(hosts::window::wheel_keys(-1, 0), (std::vector<pc::Keystroke>{left, left, left}));
  hosts::window::Drag drag;
  EXPECT_TRUE(drag.move(0, 0, 9, 16).empty()) << "no button, no drag";
  drag.press(100, 100);
  EXPECT_TRUE(drag.move(100, 90, 9, 16).empty()) << "less than a cell";
  EXPECT_EQ(drag.move(100, 68, 9, 16), (std::vector<pc::Keystroke>{down, down}));  // dragged up 32: two rows
  EXPECT_EQ(drag.move(110, 68, 9, 16), (std::vector<pc::Keystroke>{left}));  // right 10: one column back
  drag.release();
  EXPECT_TRUE(drag.move(0, 0, 9, 16).empty());
}

}  // namespace
