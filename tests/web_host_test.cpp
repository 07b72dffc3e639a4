// The web page's host, natively: its keys through the shared table (the same codes as the window's),
// its frames (the window's raster, pixel for pixel, in the canvas's byte order), the blink's and the
// cursor's turns it wakes for, the text layer, and the host over a scripted page: keys into the
// buffer, the text layer as the menu changes, the break key, the page choosing another program, and
// the last screen left shown.
#include <gtest/gtest.h>

#include <deque>

#include "common/platform.h"
#include "hosts/web/frame.h"
#include "hosts/web/host.h"
#include "hosts/web/keys.h"
#include "hosts/web/sound.h"
#include "hosts/web/text_layer.h"
#include "hosts/window/frame.h"
#include "hosts/window/keys.h"
#include "pc/cp437.h"
#include "pc/fonts.h"
#include "viewer/viewer.h"

namespace {

using hosts::KeyPress;
using hosts::web::Modifiers;
using Kind = KeyPress::Kind;

TEST(WebKeys, EventsGiveThePcCodesTheWindowGivesForTheSameKeys) {
  struct Case {
    const char* key;  // KeyboardEvent.key
    Modifiers modifiers;
    SDL_Scancode scancode;  // the same key pressed in the window (for named keys)
    KeyPress expected;
  };
  const auto x = [](std::uint8_t scan) { return KeyPress{Kind::keystroke, pc::extended_key(scan)}; };
  const auto p = [](std::uint8_t code) { return KeyPress{Kind::keystroke, pc::plain_key(code)}; };
  const Modifiers none{};
  const Modifiers shift{.shift = true};
  const Modifiers ctrl{.ctrl = true};
  const std::vector<Case> cases = {
      {"ArrowLeft", ctrl, SDL_SCANCODE_LEFT, x(0x73)},  {"End", ctrl, SDL_SCANCODE_END, x(0x75)},
      {"ArrowUp", none, SDL_SCANCODE_UP, x(0x48)},      {"ArrowDown", none, SDL_SCANCODE_DOWN, x(0x50)},
      {"ArrowLeft", none, SDL_SCANCODE_LEFT, x(0x4B)},  {"ArrowRight", none, SDL_SCANCODE_RIGHT, x(0x4D)},
      {"Home", none, SDL_SCANCODE_HOME, x(0x47)},       {"End", none, SDL_SCANCODE_END, x(0x4F)},
      {"PageUp", none, SDL_SCANCODE_PAGEUP, x(0x49)},   {"PageDown", none, SDL_SCANCODE_PAGEDOWN, x(0x51)},
      {"Insert", none, SDL_SCANCODE_INSERT, x(0x52)},   {"Delete", none, SDL_SCANCODE_DELETE, x(0x53)},
      {"F1", none, SDL_SCANCODE_F1, x(0x3B)},           {"F10", none, SDL_SCANCODE_F10, x(0x44)},
      {"F12", none, SDL_SCANCODE_F12, x(0x86)},         {"Enter", none, SDL_SCANCODE_RETURN, p(0x0D)},
      {"Escape", none, SDL_SCANCODE_ESCAPE, p(0x1B)},   {"Backspace", none, SDL_SCANCODE_BACKSPACE, p(0x08)},
      {"Tab", none, SDL_SCANCODE_TAB, p(0x09)},         {"Tab", shift, SDL_SCANCODE_TAB, x(0x0F)},
      {"ArrowDown", shift, SDL_SCANCODE_DOWN, x(0x50)},  // a modifier does not change a named key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(hosts::web::key_press(c.key, c.modifiers), c.expected);
    SDL_Keysym sym{};
    sym.scancode = c.scancode;
    sym.mod = c.modifiers.shift ? KMOD_LSHIFT : c.modifiers.ctrl ? KMOD_LCTRL : KMOD_NONE;
    const hosts::KeyPress window = hosts::window::key_press(sym);
    EXPECT_EQ(window.kind, hosts::KeyPress::Kind::keystroke);
    EXPECT_EQ(window.key, c.expected.key) << "the window gives another code";
  }
}

TEST(WebKeys, CharactersControlAndAltKeys) {
  struct Case {
    const char* name;
    const char* key;
    Modifiers modifiers;
    KeyPress expected;
  };
  const auto x = [](std::uint8_t scan) { return KeyPress{Kind::keystroke, pc::extended_key(scan)}; };
  const auto p = [](std::uint8_t code) { return KeyPress{Kind::keystroke, pc::plain_key(code)}; };
  const KeyPress nothing{};
  const std::vector<Case> cases = {
      {"a letter", "a", {}, p('a')},
      {"a capital", "Q", {.shift = true}, p('Q')},
      {"space", " ", {}, p(' ')},
      {"a character above ASCII in code page 437", "\xC3\xA9", {}, p(0x82)},  // é
      {"a character code page 437 lacks", "\xE2\x82\xAC", {}, nothing},       // €
      {"Ctrl-A", "a", {.ctrl = true}, p(0x01)},
      {"Ctrl with a capital", "Z", {.shift = true, .ctrl = true}, p(0x1A)},
      {"Ctrl-C is the break key", "c", {.ctrl = true}, {Kind::break_key, {}}},
      {"Ctrl-2 is Ctrl-@", "2", {.ctrl = true}, x(0x03)},
      {"Ctrl with another character", "-", {.ctrl = true}, nothing},
      {"Alt-X", "x", {.alt = true}, x(0x2D)},
      {"Alt-1", "1", {.alt = true}, x(0x78)},
      {"Alt-0", "0", {.alt = true}, x(0x81)},
      {"Alt with a character", "/", {.alt = true}, p('/')},
      {"AltGr as Ctrl and Alt types its character", "@", {.ctrl = true, .alt = true}, p('@')},
      {"Meta is the system's", "a", {.meta = true}, nothing},
      {"a modifier alone", "Shift", {.shift = true}, nothing},
      {"a dead key", "Dead", {}, nothing},
      {"a key the browser cannot name", "Unidentified", {}, nothing},
      {"a key the PC lacks", "AudioVolumeUp", {}, nothing},
      {"no F0", "F0", {}, nothing},
      {"no F13", "F13", {}, nothing},
      {"two characters", "ab", {}, nothing},
      {"malformed UTF-8", "\xC3", {}, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hosts::web::key_press(c.key, c.modifiers), c.expected);
  }
}

// --- frames ---------------------------------------------------------------------------------------

void expect_same_pixels(const hosts::web::Frame& web, const hosts::window::Frame& window) {
  ASSERT_EQ(web.width, window.width);
  ASSERT_EQ(web.height, window.height);
  int failures = 0;
  for (int y = 0; y < web.height && failures < 5; ++y) {
    for (int x = 0; x < web.width && failures < 5; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * web.width + x) * 4;
      const std::uint32_t got =
          std::uint32_t{web.rgba[i]} << 16 | std::uint32_t{web.rgba[i + 1]} << 8 | web.rgba[i + 2];
      if (got != window.at(x, y) || web.rgba[i + 3] != 0xFF) {
        ++failures;
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " alpha "
                      << int{web.rgba[i + 3]} << ", the window has " << window.at(x, y);
      }
    }
  }
}

TEST(WebFrame, IsTheWindowsRasterInTheCanvasByteOrderWithThePeakOfTheColoursShown) {
  pc::Machine text;
  for (std::size_t i = 0; i < pc::text_page_bytes / 2; ++i) {
    text.video().text_page[i * 2] = static_cast<std::uint8_t>(i);
    text.video().text_page[i * 2 + 1] = static_cast<std::uint8_t>(i * 7);  // blinking cells among them
  }
  text.bios_set_cursor_position(12, 40);
  pc::Machine graphics;
  graphics.bios_set_mode(pc::mode_graphics);
  for (std::size_t i = 0; i < pc::frame_buffer_bytes; ++i)
    graphics.video().frame_buffer[i] = static_cast<std::uint8_t>(i % 200);
  // The entries used (0-199) no brighter than 39; those above full white, and never shown.
  for (unsigned i = 0; i < 256; ++i) {
    const auto c = static_cast<std::uint8_t>(i < 200 ? i / 5 : 63);
    graphics.dac().set_entry(i, {c, static_cast<std::uint8_t>(c / 2), static_cast<std::uint8_t>(c / 3)});
  }

  render::Image scratch;
  for (pc::Machine* m : {&text, &graphics}) {
    for (int retraces : {0, 9, 17}) {  // the cursor's and the blink's phases
      SCOPED_TRACE(testing::Message() << "mode " << int{m->video().mode} << ", retrace " << retraces);
      pc::Machine machine = *m;
      machine.advance(pc::timing::retrace_period * static_cast<unsigned>(retraces));
      hosts::web::Frame web;
      hosts::window::Frame window;
      hosts::web::draw_frame(machine, scratch, web);
      hosts::window::draw_frame(machine, scratch, window);
      expect_same_pixels(web, window);
    }
  }

  hosts::web::Frame frame;
  hosts::web::draw_frame(graphics, scratch, frame);
  EXPECT_EQ(frame.peak, render::widen(std::uint8_t{39})) << "red of entry 199, the brightest shown";
  pc::Machine dark;
  for (unsigned i = 0; i < 256; ++i) dark.dac().set_entry(i, {});
  hosts::web::draw_frame(dark, scratch, frame);
  EXPECT_EQ(frame.peak, 0);
}

// The page wakes for the turns every display shares (hosts/screen_turns.h), and no other.
TEST(WebFrame, WakesForTheSameTurnsOfTheCursorAndTheBlinkAsTheWindow) {
  pc::Machine machine;
  machine.advance(pc::timing::retrace_period * 5);
  const auto both = [&] { return hosts::next_change(machine); };
  EXPECT_EQ(both(), 8u) << "the cursor";
  machine.bios_set_cursor_shape(pc::hidden_cursor_shape);
  EXPECT_EQ(both(), std::nullopt);
  machine.video().text_page[1] = 0x8F;
  EXPECT_EQ(both(), std::nullopt) << "a blinking blank";
  machine.video().text_page[0] = 'A';
  EXPECT_EQ(both(), 16u);
  machine.bios_set_mode(pc::mode_graphics);
  EXPECT_EQ(both(), std::nullopt);
}

// --- the text layer -------------------------------------------------------------------------------

void put(pc::Machine& m, int row, int column, std::string_view bytes, std::uint8_t attribute = 0x07) {
  for (const char c : bytes) {
    m.video().text_page[pc::cell_offset(row, column)] = static_cast<std::uint8_t>(c);
    m.video().text_page[pc::cell_offset(row, column++) + 1] = attribute;
  }
}

TEST(WebTextLayer, IsTheTextPageInCodePage437sGlyphsWithoutTheBlanksAtTheEnds) {
  pc::Machine machine;  // a text page of NULs: every row blank
  EXPECT_EQ(hosts::web::text_layer(machine, std::nullopt), hosts::web::TextLayer{});
  put(machine, 0, 2, std::string_view("A\xB0\0B  \xFF", 7));  // NUL shows as a blank
  put(machine, 2, 0, "\xF0 \x01\xDB", 0x8F);                  // blinking: text in either phase
  put(machine, 3, 79, "\x00");
  const hosts::web::TextLayer layer = hosts::web::text_layer(machine, std::nullopt);
  EXPECT_EQ(layer.text, "  A\u2591 B\n\n\u2261 \u263A\u2588\n")
      << "the blank rows below the last are left out";
  EXPECT_EQ(layer.highlighted_row, -1);

  machine.bios_set_mode(pc::mode_graphics);
  EXPECT_EQ(hosts::web::text_layer(machine, std::nullopt), hosts::web::TextLayer{})
      << "mode 0x13 has no text";
}

// In the 40-column mode with the Atari's font loaded the layer is its 40 columns, in its characters.
TEST(WebTextLayer, AHomeComputersScreenIsItsFortyColumnsInItsOwnCharacters) {
  pc::Machine machine;
  machine.bios_set_mode(pc::mode_text_40);
  const pc::Font& atari = pc::fonts::atari_8x8;
  machine.bios_load_font({atari.rows, atari.bytes()}, 8, 0, 0, true);
  const std::string_view row("\x00 hi \x7B", 6);  // heart, space, h, i, space, spade
  for (std::size_t i = 0; i < row.size(); ++i) {
    machine.video().text_page[machine.video().cell_at(1, static_cast<int>(i) + 34)] =
        static_cast<std::uint8_t>(row[i]);
    machine.video().text_page[machine.video().cell_at(1, static_cast<int>(i) + 34) + 1] = 0x07;
  }
  EXPECT_EQ(hosts::web::text_layer(machine, std::nullopt).text,
            "\n                                  \u2665 hi \u2660\n");
}

TEST(WebTextLayer, TheBarsRowIsTheOneWhoseCellsAllHaveItsAttribute) {
  const hosts::web::Bar bar{
      .first_row = 13, .last_row = 19, .first_column = 17, .last_column = 63, .attribute = 0x0F};
  pc::Machine machine;
  const std::string across(47, ' ');
  put(machine, 12, 17, across, 0x0F);            // above the bar's rows
  put(machine, 14, 17, across.substr(1), 0x0F);  // one cell short
  EXPECT_EQ(hosts::web::text_layer(machine, bar).highlighted_row, -1);
  put(machine, 17, 17, across, 0x0F);
  put(machine, 17, 10, "left");
  put(machine, 17, 19, "ENTRY : what it is", 0x0F);
  put(machine, 17, 64, "right");
  const hosts::web::TextLayer layer = hosts::web::text_layer(machine, bar);
  EXPECT_EQ(layer.highlighted_row, 17);
  EXPECT_EQ(layer.highlighted, "ENTRY : what it is") << "the cells under the bar, nothing beside it";
  EXPECT_EQ(hosts::web::text_layer(machine, std::nullopt).highlighted_row, -1) << "a program with no bar";
}

// --- the host over a scripted page ----------------------------------------------------------------

// A page with key events given in advance, each key wait's released once its screen has been shown
// (at the page's wait that follows); its waits return at once, so that the run keeps no time.
class ScriptedPage final : public hosts::web::Page {
 public:
  std::deque<std::deque<hosts::web::KeyEvent>> keys_at_waits;
  int stop_at_wait = -1;  // the page asks for another program at this key wait
  int waits = 0;
  int waits_over = 0;
  std::vector<hosts::web::Frame> shown;
  std::vector<hosts::web::TextLayer> texts;
  std::vector<std::size_t> texts_at_waits;  // how many text layers had come when each wait's screen was shown
  bool stop = false;

  void show(const hosts::web::Frame& frame, std::uint64_t) override { shown.push_back(frame); }
  void show_text(const hosts::web::TextLayer& layer) override { texts.push_back(layer); }
  std::optional<hosts::web::KeyEvent> next_key() override {
    if (released_.empty()) return std::nullopt;
    auto e = released_.front();
    released_.pop_front();
    return e;
  }
  void wait(std::optional<Clock::time_point>) override {
    if (!waiting_) return;
    waiting_ = false;
    texts_at_waits.push_back(texts.size());
    released_ = std::move(keys_at_waits.front());
    keys_at_waits.pop_front();
  }
  bool stop_asked() override { return stop; }
  void key_wait_over() override { ++waits_over; }
  void key_wait() override {
    if (waits++ == stop_at_wait) stop = true;
    if (keys_at_waits.empty()) {
      stop = true;  // the script is over
      return;
    }
    waiting_ = true;
  }

 private:
  std::deque<hosts::web::KeyEvent> released_;
  bool waiting_ = false;
};

constexpr hosts::web::Bar viewer_bar{.first_row = viewer::first_list_row,
                                     .last_row = viewer::first_list_row + viewer::visible_rows - 1,
                                     .first_column = viewer::bar_first_column,
                                     .last_column = viewer::bar_last_column,
                                     .attribute = viewer::bar_attribute};

int run_viewer(ScriptedPage& page, pc::Machine& machine) {
  hosts::web::WebHost host(page, viewer_bar);
  machine.attach(&host);
  const int status = common::run_program(machine, viewer::program);
  if (status != pc::break_status) host.show_final(machine);
  machine.attach(nullptr);
  return status;
}

std::uint8_t attribute_at(const pc::Machine& m, int row, int column) {
  return m.video().text_page[pc::cell_offset(row, column) + 1];
}

TEST(WebHost, KeysReachTheProgramAndItsLastScreenStaysShown) {
  ScriptedPage page;
  // Down and a key the PC lacks at the menu; the key buffer's overflow dropped; then Escape.
  std::deque<hosts::web::KeyEvent> burst;
  for (int i = 0; i < 20; ++i) burst.push_back({"ArrowDown", {}});
  page.keys_at_waits = {{{"ArrowDown", {}}, {"AudioVolumeUp", {}}}, burst, {{"Escape", {}}}};
  pc::Machine machine;
  EXPECT_EQ(run_viewer(page, machine), 0);
  ASSERT_FALSE(page.shown.empty());
  EXPECT_EQ(page.waits, 3) << "the menu; the 15 Downs of 20 the buffer holds, taken without a wait; Escape";
  EXPECT_EQ(page.waits_over, 3)
      << "each wait's end is told as the program has its key (the page's line speed "
         "tells a piece arriving by it)";

  render::Image scratch;
  hosts::web::Frame credit;
  hosts::web::draw_frame(machine, {.blink_on = true, .cursor_on = true}, scratch, credit);
  EXPECT_EQ(page.shown.back(), credit) << "the credit is the last screen shown, with its blink on";
  EXPECT_EQ(machine.video().text_page[0], 'C');
}

// The text layer follows the screen: the menu's rows with the bar's row named as it moves, a piece
// with no bar, the credit last; each layer given once, not at every frame.
TEST(WebHost, TheTextLayerFollowsTheMenuThePieceAndTheCredit) {
  ScriptedPage page;
  page.keys_at_waits = {{{"ArrowDown", {}}}, {{"Enter", {}}}, {{" ", {}}}, {{"Escape", {}}}};
  pc::Machine machine;
  EXPECT_EQ(run_viewer(page, machine), 0);
  ASSERT_EQ(page.texts_at_waits.size(), 4u);
  const auto at_wait = [&](std::size_t wait) { return page.texts.at(page.texts_at_waits.at(wait) - 1); };
  const auto row = [](const hosts::web::TextLayer& layer, int n) {
    std::size_t from = 0;
    for (int i = 0; i < n; ++i) from = layer.text.find('\n', from) + 1;
    return layer.text.substr(from, layer.text.find('\n', from) - from);
  };
  const auto entry = [](std::size_t index) {
    std::string text;
    for (const std::uint8_t c : viewer::catalogue[index]) pc::cp437::append_utf8(text, c);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };

  const hosts::web::TextLayer menu = at_wait(0);
  EXPECT_EQ(menu.highlighted_row, 15);
  EXPECT_EQ(menu.highlighted, entry(2));
  for (int r = 0; r < viewer::visible_rows; ++r) {
    EXPECT_NE(row(menu, viewer::first_list_row + r).find(entry(static_cast<std::size_t>(r))),
              std::string::npos)
        << "row " << viewer::first_list_row + r << ": " << row(menu, viewer::first_list_row + r);
  }
  EXPECT_EQ(at_wait(1).highlighted_row, 16) << "Down";
  EXPECT_EQ(at_wait(1).text, menu.text) << "the bar moved over the same text";
  EXPECT_EQ(at_wait(2).highlighted_row, -1) << "a piece shown full screen";
  EXPECT_EQ(at_wait(3), at_wait(1)) << "the menu drawn again, the bar where it was";

  const hosts::web::TextLayer& credit = page.texts.back();
  EXPECT_EQ(credit.text.rfind("Coded by", 0), 0u) << credit.text;
  EXPECT_NE(credit.text.find("\u2261 Brimvale Software \u2261"), std::string::npos) << credit.text;
  // Here the text changes only with the picture: a layer at every frame presented would be many more.
  EXPECT_LE(page.texts.size(), page.shown.size()) << "a layer only when the text or the bar changed";
}

TEST(WebHost, TheBreakKeyAndAnotherProgramChosenEndTheRunAtOnce) {
  {
    ScriptedPage page;
    page.keys_at_waits = {{{"ArrowDown", {}}}, {{"c", {.ctrl = true}}, {"Escape", {}}}};
    pc::Machine machine;
    EXPECT_EQ(run_viewer(page, machine), pc::break_status);
    EXPECT_EQ(page.waits, 2);
    EXPECT_EQ(attribute_at(machine, 16, 20), viewer::bar_attribute) << "the menu stays as it was";
  }
  {
    ScriptedPage page;
    page.keys_at_waits = {{{"ArrowDown", {}}}, {{"ArrowDown", {}}}, {{"Escape", {}}}};
    page.stop_at_wait = 1;
    pc::Machine machine;
    EXPECT_EQ(run_viewer(page, machine), pc::break_status);
    EXPECT_EQ(page.waits, 2);
    EXPECT_EQ(attribute_at(machine, 16, 20), viewer::bar_attribute) << "the second Down never came";
  }
}

// The page as the speaker's sound reaches it: the size of each hand-over.
struct ListeningPage final : hosts::web::Page {
  std::vector<std::size_t> handed;
  void show(const hosts::web::Frame&, std::uint64_t) override {}
  void show_text(const hosts::web::TextLayer&) override {}
  std::optional<hosts::web::KeyEvent> next_key() override { return std::nullopt; }
  void wait(std::optional<Clock::time_point>) override {}
  bool stop_asked() override { return false; }
  void play_sound(std::span<const std::int16_t> samples, std::uint32_t rate) override {
    EXPECT_EQ(rate, hosts::web::PageSound::rate);
    handed.push_back(samples.size());
  }
};

// The page is handed nothing while the speaker is silent (before its first sound and once its last
// has died away), each retrace's share while it sounds, and no more than a tenth of a second at once.
TEST(WebSound, SamplesGoToThePageOnlyWhileTheSpeakerSounds) {
  ListeningPage page;
  hosts::web::PageSound sound(page);
  pc::Machine machine;
  const auto retraces = [&](int n) {
    for (int i = 0; i < n; ++i) {
      machine.advance(pc::timing::retrace_period);
      sound.play(machine);
    }
  };
  // The timer counting, the speaker's data enable off: a program that never sounds.
  machine.out(pc::port_timer_mode, 0xB6);
  machine.out(pc::port_system_control, 0x01);
  retraces(70);
  EXPECT_TRUE(page.handed.empty());
  EXPECT_FALSE(sound.wake_within(machine));

  machine.out(pc::port_timer_channel_2, 0x98);  // 440 Hz
  machine.out(pc::port_timer_channel_2, 0x0A);
  machine.out(pc::port_system_control, 0x03);
  retraces(10);
  ASSERT_EQ(page.handed.size(), 10u);
  const std::size_t per_retrace = hosts::web::PageSound::rate / pc::timing::retraces_a_second;
  for (const std::size_t n : page.handed)
    EXPECT_NEAR(static_cast<double>(n), static_cast<double>(per_retrace), 1.0);
  EXPECT_TRUE(sound.wake_within(machine)) << "a key wait wakes for the tone to go on";

  machine.advance(10 * pc::timing::second);  // a key wait's ten seconds at once
  sound.play(machine);
  EXPECT_EQ(page.handed.back(), hosts::web::PageSound::most_at_once);

  machine.out(pc::port_system_control, 0x00);
  retraces(70);
  const std::size_t after_silence = page.handed.size();
  retraces(70);
  EXPECT_EQ(page.handed.size(), after_silence) << "silence is not handed over";
  EXPECT_FALSE(sound.wake_within(machine));
}

}  // namespace
