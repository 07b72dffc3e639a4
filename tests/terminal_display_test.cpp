// The terminal display's frames, read back through a terminal emulator (libvterm): the cells it
// shows (glyph and RGB colour) must be the emulated screen's, after a full draw and after partial
// updates, in every colour form, in terminals of every size, for text and for mode 0x13.
#include <gtest/gtest.h>
#include <vterm.h>

#include "hosts/terminal/colours.h"
#include "hosts/terminal/display.h"
#include "hosts/terminal/final_screen.h"
#include "pc/cp437.h"
#include "pc/fonts.h"
#include "render/planar_raster.h"
#include "render/text_cells.h"

namespace {

using hosts::terminal::Capabilities;
using hosts::terminal::ColourForm;
using hosts::terminal::Display;
using hosts::terminal::Geometry;
using hosts::terminal::ImageForm;
using render::Rgb8;

constexpr auto period = pc::timing::retrace_period;

// A terminal emulator to feed the display's output into.
class Vt {
 public:
  Vt(int rows, int columns) : vt_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &Vt::on_termprop;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Vt() { vterm_free(vt_); }
  Vt(const Vt&) = delete;
  Vt& operator=(const Vt&) = delete;

  void push(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }
  void resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
  }

  struct Cell {
    char32_t glyph = U' ';
    Rgb8 fg;
    Rgb8 bg;
    bool blink = false;
    int fg_index = -1;  // the palette index where the colour was given as one
    int bg_index = -1;
    bool fg_default = false;  // the terminal's own colours, not given at all
    bool bg_default = false;
  };
  Cell cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    const int fg_index = VTERM_COLOR_IS_INDEXED(&c.fg) ? c.fg.indexed.idx : -1;
    const int bg_index = VTERM_COLOR_IS_INDEXED(&c.bg) ? c.bg.indexed.idx : -1;
    const bool fg_default = VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
    const bool bg_default = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
    vterm_screen_convert_color_to_rgb(screen_, &c.fg);
    vterm_screen_convert_color_to_rgb(screen_, &c.bg);
    return {c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]),
            {c.fg.rgb.red, c.fg.rgb.green, c.fg.rgb.blue},
            {c.bg.rgb.red, c.bg.rgb.green, c.bg.rgb.blue},
            c.attrs.blink != 0,
            fg_index,
            bg_index,
            fg_default,
            bg_default};
  }
  std::string row_text(int row) const {
    std::string s;
    for (int c = 0; c < columns_; ++c) {
      const char32_t g = cell(row, c).glyph;
      s += g < 0x80 ? static_cast<char>(g) : '?';
    }
    return s;
  }
  VTermPos cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  static int on_termprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Vt*>(user)->cursor_visible_ = value->boolean != 0;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int rows_;
  int columns_;
  bool cursor_visible_ = true;
};

// The colour a cell shows as the emulator read it: RGB as sent, or the palette index that was sent.
// (libvterm's grey ramp is its own, so an index is compared as an index.)
std::string as_read(const Vt::Cell& cell, bool foreground) {
  const int index = foreground ? cell.fg_index : cell.bg_index;
  if (index >= 0) return "index " + std::to_string(index);
  const Rgb8 c = foreground ? cell.fg : cell.bg;
  return "rgb " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}
std::string as_sent(Rgb8 c, ColourForm form) {
  if (form == ColourForm::indexed)
    return "index " + std::to_string(hosts::terminal::nearest_palette_index(c));
  if (form == ColourForm::ansi16) return "index " + std::to_string(hosts::terminal::nearest_ansi_colour(c));
  return "rgb " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Every cell of the text screen that fits, against what the emulator shows.
void expect_text_screen(const pc::Machine& m, const Vt& vt, ColourForm form, int rows = pc::text_rows,
                        int columns = pc::text_columns, int top = 0, int left = 0) {
  const render::TextCells cells = render::text_cells(m);
  int faults = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const render::TextCell want =
          render::shown(cells[static_cast<std::size_t>(r * pc::text_columns + c)], m.blink_phase_on());
      const Vt::Cell got = vt.cell(r + top, c + left);
      const char32_t glyph = pc::cp437::to_unicode[want.glyph];
      const std::string fg = as_read(got, true), bg = as_read(got, false);
      const std::string want_fg = as_sent(want.foreground, form), want_bg = as_sent(want.background, form);
      if (got.glyph != glyph || fg != want_fg || bg != want_bg) {
        ADD_FAILURE() << "cell " << r << "," << c << ": glyph U+" << std::hex << static_cast<int>(got.glyph)
                      << " want U+" << static_cast<int>(glyph) << std::dec << ", fg " << fg << " want "
                      << want_fg << ", bg " << bg << " want " << want_bg;
        if (++faults > 5) return;
      }
    }
  }
}

// Every glyph, and attributes of every kind (blinking, bright, on every background) across the page,
// with a palette register and a DAC entry moved so that only the DAC path gives the right colours.
pc::Machine sample_machine() {
  pc::Machine m;
  auto& page = m.video().text_page;
  for (std::size_t i = 0; i < pc::text_columns * pc::text_rows; ++i) {
    page[i * 2] = static_cast<std::uint8_t>(i % 256);
    page[i * 2 + 1] = static_cast<std::uint8_t>((i * 37 + 11) % 256);
  }
  m.video().palette_registers[3] = 0x21;
  m.dac().set_entry(0x21, {10, 50, 20});
  m.dac().set_entry(0x3C, {63, 31, 7});
  m.video().cursor = {5, 7, pc::standard_cursor_shape};
  return m;
}

bool wrapped_in_synchronized_output(const std::string& frame) {
  return frame.starts_with("\x1b[?2026h") && frame.ends_with("\x1b[?2026l");
}

class TerminalDisplayColours : public ::testing::TestWithParam<ColourForm> {};

TEST_P(TerminalDisplayColours, FullDrawThenPartialUpdatesShowTheEmulatedScreen) {
  const ColourForm form = GetParam();
  pc::Machine m = sample_machine();
  Display display({form, ImageForm::symbols}, {});
  Vt vt(25, 80);

  std::string full;
  display.frame(m, full);
  EXPECT_TRUE(wrapped_in_synchronized_output(full));
  vt.push(full);
  expect_text_screen(m, vt, form);
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(vt.cursor().row, 5);
  EXPECT_EQ(vt.cursor().col, 7);

  std::string again;
  display.frame(m, again);
  EXPECT_EQ(again, "") << "a retrace with no change sends nothing";

  // Scattered cells, a row end, the last cell of the page, a DAC step as in a fade, the cursor moved.
  for (const auto& [row, column] : {std::pair{0, 0}, {3, 40}, {3, 42}, {12, 79}, {13, 0}, {24, 79}}) {
    m.video().text_page[pc::cell_offset(row, column)] = 0xDB;
    m.video().text_page[pc::cell_offset(row, column) + 1] = 0x1E;
  }
  m.dac().set_entry(0x01, {0, 0, 30});
  m.video().cursor.row = 20;
  m.video().cursor.column = 3;
  std::string partial;
  display.frame(m, partial);
  EXPECT_TRUE(wrapped_in_synchronized_output(partial));
  vt.push(partial);
  expect_text_screen(m, vt, form);
  EXPECT_EQ(vt.cursor().row, 20);
  EXPECT_EQ(vt.cursor().col, 3);

  display.forget();
  std::string repaint;
  display.frame(m, repaint);
  EXPECT_LT(partial.size() * 3, repaint.size()) << "a partial update sends only what changed";

  m.video().cursor.shape = pc::hidden_cursor_shape;
  std::string hide;
  display.frame(m, hide);
  vt.push(hide);
  EXPECT_FALSE(vt.cursor_visible());
}

TEST_P(TerminalDisplayColours, BlinkIsDrawnFromTheRetraceCount) {
  const ColourForm form = GetParam();
  pc::Machine m;
  Display display({form, ImageForm::symbols}, {});
  Vt vt(25, 80);
  std::string out;
  display.frame(m, out);
  EXPECT_EQ(display.next_change(m), std::nullopt) << "nothing blinks: nothing to wake for";

  m.video().text_page[pc::cell_offset(2, 10)] = 'B';
  m.video().text_page[pc::cell_offset(2, 10) + 1] = 0x9E;  // blinking yellow on blue
  m.video().text_page[pc::cell_offset(2, 11)] = 'x';
  m.video().text_page[pc::cell_offset(2, 11) + 1] = 0x88;  // blinks, but grey on black stays visible
  display.frame(m, out);
  vt.push(out);
  ASSERT_TRUE(m.blink_phase_on());
  expect_text_screen(m, vt, form);
  EXPECT_EQ(display.next_change(m), 16u);

  m.advance(16 * period - m.now());
  ASSERT_FALSE(m.blink_phase_on());
  std::string off;
  display.frame(m, off);
  vt.push(off);
  expect_text_screen(m, vt, form);
  EXPECT_EQ(vt.cell(2, 10).fg, vt.cell(2, 10).bg) << "the off phase shows the background only";
  EXPECT_FALSE(vt.cell(2, 10).blink) << "the terminal's own blink is never asked for";
  EXPECT_EQ(display.next_change(m), 32u);

  m.advance(32 * period - m.now());
  std::string on;
  display.frame(m, on);
  vt.push(on);
  expect_text_screen(m, vt, form);
  EXPECT_LT(on.size(), 120u) << "a blink turn redraws the blinking cells only";
}

std::string form_name(const ::testing::TestParamInfo<ColourForm>& form) {
  switch (form.param) {
    case ColourForm::direct:
      return "direct";
    case ColourForm::indexed:
      return "indexed";
    case ColourForm::ansi16:
      return "ansi16";
  }
  return "?";
}
INSTANTIATE_TEST_SUITE_P(EveryForm, TerminalDisplayColours,
                         ::testing::Values(ColourForm::direct, ColourForm::indexed, ColourForm::ansi16),
                         form_name);

// With the VGA's blink bit off (iCE colours) bit 7 is a bright background that never blinks; the palette
// registers route a text colour to another DAC entry. The terminal shows both as the raster does.
TEST_P(TerminalDisplayColours, BrightBackgroundsWithTheBlinkBitOffAndThePaletteRegisters) {
  const ColourForm form = GetParam();
  pc::Machine m;
  Display display({form, ImageForm::symbols}, {});
  Vt vt(25, 80);
  m.bios_set_blink(false);
  m.bios_set_palette_register(2, 0x3E);  // green shows the DAC's yellow
  m.video().text_page[pc::cell_offset(3, 4)] = 'I';
  m.video().text_page[pc::cell_offset(3, 4) + 1] = 0x9F;  // white on bright blue
  m.video().text_page[pc::cell_offset(3, 5)] = 'G';
  m.video().text_page[pc::cell_offset(3, 5) + 1] = 0x02;
  std::string out;
  display.frame(m, out);
  vt.push(out);
  expect_text_screen(m, vt, form);
  if (form == ColourForm::direct) {
    EXPECT_EQ(vt.cell(3, 4).bg, (Rgb8{85, 85, 255}));
    EXPECT_EQ(vt.cell(3, 5).fg, (Rgb8{255, 255, 85}));
  }
  EXPECT_EQ(display.next_change(m), std::nullopt) << "nothing blinks";
  m.advance(16 * period);
  ASSERT_FALSE(m.blink_phase_on());
  std::string off;
  display.frame(m, off);
  EXPECT_EQ(off, "") << "the blink's off phase changes nothing";
}

TEST(TerminalDisplay, SixteenColoursAreThePCsOwnInANSIOrderAndAFadeStepsToTheNearest) {
  pc::Machine m;
  // Attribute colours 0-15: black blue green cyan red magenta brown light-grey, then the bright ones.
  const std::array<int, 16> ansi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (std::uint8_t i = 0; i < 16; ++i) {
    EXPECT_EQ(hosts::terminal::nearest_ansi_colour(render::widen(m.text_colour(i))), ansi[i]) << int{i};
  }
  m.video().text_page[0] = 'A';
  m.video().text_page[1] = 0x1E;  // yellow on blue
  Display display({ColourForm::ansi16, ImageForm::symbols}, {});
  std::string out;
  display.frame(m, out);
  EXPECT_NE(out.find("\x1b[93;44mA"), std::string::npos) << "bright foregrounds as 90-97";
  // Half way down a fade: yellow (63,63,21) at (32,32,10) is nearest the brown, blue (0,0,42) at
  // (0,0,20) nearest black.
  m.dac().set_entry(0x3E, {32, 32, 10});
  m.dac().set_entry(0x01, {0, 0, 20});
  out.clear();
  display.frame(m, out);
  EXPECT_EQ(display.shown()[0].foreground, hosts::terminal::TermColour::ansi(3));
  EXPECT_EQ(display.shown()[0].background, hosts::terminal::TermColour::ansi(0));
}

TEST(TerminalDisplay, SmallTerminalShowsWhatFitsAndTheSizeNeededThenFollowsAResize) {
  const pc::Machine m = sample_machine();
  Display display({}, {60, 20});
  Vt vt(20, 60);
  std::string out;
  display.frame(m, out);
  vt.push(out);
  expect_text_screen(m, vt, ColourForm::direct, 19, 60);
  EXPECT_NE(vt.row_text(19).find("80x25"), std::string::npos) << vt.row_text(19);
  EXPECT_FALSE(vt.cursor_visible() && vt.cursor().row == 19);

  vt.resize(25, 80);
  display.resize({80, 25});
  out.clear();
  display.frame(m, out);
  vt.push(out);
  expect_text_screen(m, vt, ColourForm::direct);

  // One row too few: the notice takes the last row.
  vt.resize(24, 80);
  display.resize({80, 24});
  out.clear();
  display.frame(m, out);
  vt.push(out);
  expect_text_screen(m, vt, ColourForm::direct, 23, 80);
  EXPECT_NE(vt.row_text(23).find("80x25"), std::string::npos) << vt.row_text(23);
}

// A font of 8 rows gives the text mode 50 rows: the terminal shows all of them, and a terminal of 25
// rows says the size the screen now needs.
TEST(TerminalDisplay, TheRowsOfASmallerFontAreShownAndTheSizeTheyNeedSaid) {
  pc::Machine m;
  m.bios_load_rom_font(8, 0, true);
  ASSERT_EQ(m.video().rows, 50);
  for (int r = 0; r < 50; ++r) {
    m.video().text_page[pc::cell_offset(r, 0)] = static_cast<std::uint8_t>('A' + r % 26);
    m.video().text_page[pc::cell_offset(r, 0) + 1] = 0x1E;
  }
  Display display({}, {80, 50});
  Vt vt(50, 80);
  std::string out;
  display.frame(m, out);
  vt.push(out);
  expect_text_screen(m, vt, ColourForm::direct, 50, 80);
  EXPECT_EQ(vt.cell(49, 0).glyph, U'X');

  display.resize({80, 25});
  vt.resize(25, 80);
  out.clear();
  display.frame(m, out);
  vt.push(out);
  EXPECT_NE(vt.row_text(24).find("80x50"), std::string::npos) << vt.row_text(24);
}

// A home computer's screen in the 40-column mode with its font loaded: the terminal shows its letters and
// signs as the characters they are, not code page 437's of their numbers, and a reversed glyph as its
// character with ink and paper exchanged.
TEST(TerminalDisplay, AHomeComputersFontIsShownAsItsOwnCharacters) {
  pc::Machine m;
  m.bios_set_mode(pc::mode_text_40);
  const pc::Font& c64 = pc::fonts::c64_upper_8x8;
  m.bios_load_font({c64.rows, c64.bytes()}, 8, 0, 0, true);
  const std::uint8_t screen_codes[] = {0x08, 0x09, 0x20,
                                       0x41, 0x53, 0x81};  // H I space spade heart, A reversed
  for (std::size_t i = 0; i < std::size(screen_codes); ++i) {
    m.video().text_page[m.video().cell_at(0, static_cast<int>(i))] = screen_codes[i];
    m.video().text_page[m.video().cell_at(0, static_cast<int>(i)) + 1] = 0x1E;  // yellow on blue
  }
  Display display({}, {40, m.video().rows});
  Vt vt(m.video().rows, 40);
  std::string out;
  display.frame(m, out);
  vt.push(out);
  const char32_t expected[] = {U'H', U'I', U' ', U'\u2660', U'\u2665', U'A'};
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(static_cast<std::uint32_t>(vt.cell(0, c).glyph), static_cast<std::uint32_t>(expected[c])) << c;
  const Rgb8 yellow = render::widen(m.text_colour(0x0E));
  const Rgb8 blue = render::widen(m.text_colour(0x01));
  EXPECT_EQ(vt.cell(0, 0).fg, yellow);
  EXPECT_EQ(vt.cell(0, 5).fg, blue) << "the reversed A: ink and paper exchanged";
  EXPECT_EQ(vt.cell(0, 5).bg, yellow);
}

// A larger terminal shows the screen in its middle, the VGA's black border all round, as a monitor
// shows its overscan (at the top left, a terminal of 160x50 was three quarters unused on one side).
TEST(TerminalDisplay, LargeTerminalShowsTheScreenCentred) {
  const pc::Machine m = sample_machine();
  Display display({}, {100, 30});
  Vt vt(30, 100);
  std::string out;
  display.frame(m, out);
  vt.push(out);
  expect_text_screen(m, vt, ColourForm::direct, pc::text_rows, pc::text_columns, 2, 10);
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 100; ++c) {
      if (r >= 2 && r < 27 && c >= 10 && c < 90) continue;
      ASSERT_EQ(vt.cell(r, c).glyph, U' ') << r << "," << c;
      ASSERT_EQ(vt.cell(r, c).bg, (Rgb8{0, 0, 0})) << r << "," << c << ": the VGA's border, black";
      ASSERT_FALSE(vt.cell(r, c).bg_default) << r << "," << c;
    }
  }
}

// A picture of bands and a gradient in its own palette.
pc::Machine picture_machine() {
  pc::Machine m;
  m.bios_set_mode(pc::mode_graphics);
  for (int i = 0; i < 256; ++i) {
    m.dac().set_entry(static_cast<std::size_t>(i),
                      {static_cast<std::uint8_t>(i / 4), static_cast<std::uint8_t>((i * 3) % 64),
                       static_cast<std::uint8_t>(63 - i / 4)});
  }
  auto& fb = m.video().frame_buffer;
  for (int y = 0; y < pc::graphics_height; ++y) {
    for (int x = 0; x < pc::graphics_width; ++x) {
      fb[static_cast<std::size_t>(y * pc::graphics_width + x)] =
          static_cast<std::uint8_t>((x / 20) * 16 + y / 13);
    }
  }
  return m;
}

TEST(TerminalDisplay, PictureAsBlockSymbolsAtFourToThree) {
  const auto area = hosts::terminal::picture_area({80, 25}, 25);
  EXPECT_EQ(area.rows, 25);
  EXPECT_EQ(area.columns, 67);  // 25 rows of cells twice as tall as wide, at 4:3
  const auto wide_cells = hosts::terminal::picture_area({200, 50, 10, 10}, 50);
  EXPECT_EQ(wide_cells.columns, 67);
  EXPECT_EQ(wide_cells.rows, 50);
  const auto narrow = hosts::terminal::picture_area({40, 50}, 50);
  EXPECT_EQ(narrow.columns, 40);
  EXPECT_EQ(narrow.rows, 15);

  pc::Machine m = picture_machine();
  Display display({}, {80, 25});
  Vt vt(25, 80);
  std::string out;
  display.frame(m, out);
  vt.push(out);
  const auto& shown = display.shown();
  const int left = (80 - area.columns) / 2;  // centred
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const auto& want = shown[static_cast<std::size_t>(r * 80 + c)];
      const Vt::Cell got = vt.cell(r, c);
      ASSERT_EQ(got.glyph, want.glyph) << r << "," << c;
      if (c < left || c >= left + area.columns) {
        ASSERT_EQ(want.glyph, U' ') << "beside the picture: blank";
        continue;
      }
      ASSERT_EQ(hosts::terminal::TermColour::rgb(got.fg), want.foreground) << r << "," << c;
      ASSERT_EQ(hosts::terminal::TermColour::rgb(got.bg), want.background) << r << "," << c;
    }
  }
  EXPECT_FALSE(vt.cursor_visible()) << "mode 0x13 has no cursor";
}

// A 16-colour mode shows as mode 0x13 would show its picture reduced to 320x200, in its 16 colours.
TEST(TerminalDisplay, ASixteenColourModeIsShownAsItsPictureReducedToModeThirteen) {
  pc::Machine planar;
  planar.bios_set_mode(pc::mode_ega_graphics);
  for (std::size_t at = 0; at < 80 * 350; ++at)
    planar.store(pc::segment_graphics, at, at % 80 < 40 ? 0x0F : 0xAA);
  planar.bios_set_palette_register(15, 0x3C);  // bright red
  pc::Machine reduced;
  reduced.bios_set_mode(pc::mode_graphics);
  render::reduce_planar(planar, reduced.video().frame_buffer);
  const auto colours = render::planar_colours(planar);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    reduced.dac().set_entry(
        i, {static_cast<std::uint8_t>(colours[i].r >> 2), static_cast<std::uint8_t>(colours[i].g >> 2),
            static_cast<std::uint8_t>(colours[i].b >> 2)});
  }
  Display shown_planar({}, {80, 25});
  Display shown_reduced({}, {80, 25});
  std::string out;
  shown_planar.frame(planar, out);
  shown_reduced.frame(reduced, out);
  EXPECT_EQ(shown_planar.shown(), shown_reduced.shown());
}

TEST(TerminalDisplay, WipeStepRedrawsOnlyTheCellRowItTouches) {
  pc::Machine m = picture_machine();
  Display display({}, {80, 25});
  std::string out;
  display.frame(m, out);
  const auto before = display.shown();
  constexpr int pixel_row = 101;
  std::fill_n(m.video().frame_buffer.begin() + pixel_row * pc::graphics_width, pc::graphics_width, 255);
  out.clear();
  display.frame(m, out);
  const auto& after = display.shown();
  const int cell_row = pixel_row * 25 / pc::graphics_height;
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    EXPECT_EQ(static_cast<int>(i) / 80, cell_row) << "cell " << i;
  }
  EXPECT_GT(changed, 0);
}

// Where the terminal shows images the picture is one, from its first frame: a wipe step sends the
// changed pixels alone (kitty: an edit of two rows; sixels: the band of cell rows they reach), a
// palette change the picture. A terminal too slow to take an image frame gets symbols until the
// picture is still, then an image again.
TEST(TerminalDisplay, PictureAsAnImageSendsWhatChangedAndSymbolsWhileTheTerminalLags) {
  for (const ImageForm form : {ImageForm::kitty, ImageForm::sixels}) {
    SCOPED_TRACE(form == ImageForm::kitty ? "kitty" : "sixels");
    const bool kitty = form == ImageForm::kitty;
    pc::Machine m = picture_machine();
    Display display({ColourForm::direct, form}, {80, 25, 10, 20});
    // The picture centred in the 80 columns: 67 cells wide in 25 rows, 64 in the 24 rows sixels keep.
    const std::string whole_image = kitty ? "\x1b_Ga=T,C=1,q=2," : "\x1b[1;9H\x1bP";
    std::string first;
    display.frame(m, first);
    EXPECT_NE(first.find(kitty ? whole_image : "\x1b[2J\x1b[8C\x1bP"), std::string::npos);
    EXPECT_EQ(first.find("\u2584"), std::string::npos) << "no symbols under the image";
    EXPECT_EQ(display.next_change(m), std::nullopt) << "the image is the picture: nothing to wake for";

    constexpr int pixel_row = 101;
    std::fill_n(m.video().frame_buffer.begin() + pixel_row * pc::graphics_width, pc::graphics_width, 255);
    m.advance(period);
    std::string step;
    display.frame(m, step);
    EXPECT_LT(step.size() * 4, first.size()) << "a wipe step sends a part of the picture";
    if (kitty) {
      EXPECT_NE(step.find("a=f,r=1,X=1,q=2,f=24,o=z,i=19,x=0,y=101,s=320,v=1,"), std::string::npos) << step;
      EXPECT_EQ(step.find("a=T"), std::string::npos);
    } else {
      // 24 rows of cells (the last kept free, as a sixel image ends above it): row 101 in cell row 12.
      EXPECT_EQ(step.find("\x1bP"), step.find("\x1b[13;9H") + 7) << "the row of cells drawn from its start";
      EXPECT_EQ(step.find("\x1bP", step.find("\x1bP") + 1), std::string::npos) << "one image";
    }

    // A columns step: column 100 down every row, in cell column 100 * 64 / 320 = 20 of the sixels'
    // picture, 8 from the left.
    for (int y = 0; y < pc::graphics_height; ++y)
      m.video().frame_buffer[static_cast<std::size_t>(y * 320 + 100)] = 7;
    m.advance(period);
    std::string column;
    display.frame(m, column);
    EXPECT_LT(column.size() * 4, first.size());
    EXPECT_NE(column.find(kitty ? "x=100,y=0,s=1,v=200," : "\x1b[1;29H\x1bP"), std::string::npos)
        << column.substr(0, 80);

    m.dac().set_entry(255, {1, 2, 3});
    m.advance(period);
    std::string recolour;
    display.frame(m, recolour);
    EXPECT_NE(recolour.find(kitty ? "\x1b[1;7H\x1b_Ga=T,C=1,q=2," : "\x1b[1;9H\x1bP"), std::string::npos)
        << "a new palette, the whole picture";
    EXPECT_EQ(recolour.find("\x1b_Ga=d"), std::string::npos) << "replaced, not taken away first";

    display.frame_taken(2 * Display::image_frame_limit);
    m.video().frame_buffer[0] = 3;
    m.advance(period);
    std::string lagging;
    display.frame(m, lagging);
    EXPECT_EQ(lagging.find(kitty ? "\x1b_G" + std::string("a=f") : "\x1bP"), std::string::npos);
    EXPECT_EQ(lagging.find("\x1b_Ga=d") != std::string::npos, kitty) << "a kitty image is taken away";
    EXPECT_GT(lagging.size(), 2000u) << "the symbols are drawn where the image was";
    const auto wake = display.next_change(m);
    ASSERT_TRUE(wake);
    EXPECT_EQ(*wake, m.retraces() + Display::still_retraces);
    m.advance(*wake * period - m.now());
    std::string still;
    display.frame(m, still);
    EXPECT_NE(still.find(whole_image), std::string::npos) << "still: an image again";
    EXPECT_EQ(display.leaving().empty(), !kitty);

    m.bios_set_mode(pc::mode_text);
    std::string text;
    display.frame(m, text);
    EXPECT_TRUE(display.leaving().empty());
  }
}

TEST(TerminalDisplay, FinalScreenLeavesTheTextInItsColoursWithThePromptBelow) {
  pc::Machine m;
  const std::string text = "Coded by\r\n\x1b[1;33;44mBright\x1b[0m and \x1b[5mVKQ\x1b[0m\r\n";
  m.dos_print({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  ASSERT_EQ(m.video().cursor.row, 2);
  Vt vt(25, 80);
  vt.push(hosts::terminal::final_screen(m, ColourForm::direct));
  EXPECT_EQ(vt.row_text(0).substr(0, 9), "Coded by ");
  EXPECT_EQ(vt.row_text(1).substr(0, 16), "Bright and VKQ  ");
  EXPECT_EQ(vt.cell(1, 0).fg, (Rgb8{255, 255, 85}));
  EXPECT_EQ(vt.cell(1, 0).bg, (Rgb8{0, 0, 170}));
  // Light grey on black, as ESC[0m gives on the PC: the terminal's own colours, whatever its theme.
  EXPECT_TRUE(vt.cell(0, 0).fg_default && vt.cell(0, 0).bg_default);
  EXPECT_TRUE(vt.cell(1, 7).fg_default && vt.cell(1, 7).bg_default);
  EXPECT_TRUE(vt.cell(1, 11).fg_default) << "blinking, but in the plain colours";
  EXPECT_TRUE(vt.cell(1, 11).blink) << "after the display, the terminal's blink stands in";
  EXPECT_FALSE(vt.cell(1, 7).blink);
  EXPECT_EQ(vt.cursor().row, 2) << "the prompt comes on the cursor's row, as on the PC";
  EXPECT_EQ(vt.cursor().col, 0);

  // A cursor row with text on it is kept, and the prompt goes under it.
  const std::string tail = "no end";
  m.dos_print({reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size()});
  Vt vt2(25, 80);
  vt2.push(hosts::terminal::final_screen(m, ColourForm::direct));
  EXPECT_EQ(vt2.row_text(2).substr(0, 7), "no end ");
  EXPECT_EQ(vt2.cursor().row, 3);
}

TEST(TerminalDisplay, FinalScreenKeepsEveryColourButThePlainOnes) {
  pc::Machine m;
  // White on black, light grey on blue, dark grey on black, a blank on blue, plain.
  const std::string text = "\x1b[1mW\x1b[0;44mg\x1b[0;1;30md\x1b[0;44m \x1b[0mp\r\n";
  m.dos_print({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  for (const ColourForm form : {ColourForm::direct, ColourForm::ansi16}) {
    const std::string out = hosts::terminal::final_screen(m, form);
    Vt vt(25, 80);
    vt.push(out);
    for (int c = 0; c < 4; ++c) {
      EXPECT_FALSE(vt.cell(0, c).fg_default || vt.cell(0, c).bg_default) << "column " << c;
    }
    EXPECT_EQ(as_read(vt.cell(0, 0), true), as_sent({255, 255, 255}, form));
    EXPECT_EQ(as_read(vt.cell(0, 3), false), as_sent({0, 0, 170}, form));
    EXPECT_TRUE(vt.cell(0, 4).fg_default && vt.cell(0, 4).bg_default);
    EXPECT_TRUE(out.ends_with("p\r\n")) << "a plain row's end needs no reset";
  }
}

TEST(TerminalDisplay, PaletteIndicesMapBackToThemselves) {
  for (int i = 16; i < 256; ++i) {
    const auto index = static_cast<std::uint8_t>(i);
    ASSERT_EQ(hosts::terminal::nearest_palette_index(hosts::terminal::palette_colour(index)), index) << i;
  }
  // The VGA's dark blue and brown land on a blue and an orange, not a grey.
  EXPECT_EQ(hosts::terminal::nearest_palette_index({0, 0, 170}), 19);
  EXPECT_EQ(hosts::terminal::nearest_palette_index({170, 85, 0}), 130);
}

}  // namespace
