// The terminal display's frame builder: turns the machine's screen into the bytes that bring a
// terminal from what it shows to what the PC shows now. It keeps a shadow of the terminal's cells,
// pen, cursor and picture, and never writes anything itself, so tests and benchmarks drive it
// directly and the host only moves its bytes.
//
// Text mode is drawn cell for cell at the top left: the CP437 glyph as its Unicode character, the
// colours from the DAC through the palette registers, blink drawn here from the retrace count. In a
// terminal smaller than 80x25 the part that fits is drawn and the last terminal row says what size
// is needed. Mode 0x13 is drawn at the top left too, scaled to fit at 4:3: as block symbols while it
// changes, as one sixel or kitty image once it has been still for a moment, where the terminal can.
//
// A frame sends only the cells that differ from the shadow, moves the cursor only between cells that
// are not adjacent, sets colours only where they change, and is wrapped in synchronized output
// (mode 2026). A frame with no change is empty.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "render/text_cells.h"

namespace hosts::terminal {

enum class ColourForm {
  direct,   // 38;2;r;g;b and 48;2;r;g;b
  indexed,  // the nearest of colours 16-255 of the 256-colour palette, 38;5;n and 48;5;n
  ansi16,   // the 16 ANSI colours, 30-37 and 90-97, 40-47 and 100-107: each of the PC's 16 text
            // colours as its own, any other colour (a fade's step, a picture's) as the nearest of them
};

enum class ImageForm { symbols, sixels, kitty };

struct Capabilities {
  ColourForm colours = ColourForm::direct;
  ImageForm images = ImageForm::symbols;
  friend bool operator==(const Capabilities&, const Capabilities&) = default;
};

struct Geometry {
  int columns = pc::text_columns;
  int rows = pc::text_rows;
  int cell_width = 0;  // pixels of one cell, 0 when the terminal does not say
  int cell_height = 0;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

// A colour as the terminal is told it: 24-bit, a palette index, one of the 16 ANSI colours, or the
// terminal's own default.
struct TermColour {
  static constexpr std::uint32_t indexed_flag = 1u << 24;
  static constexpr std::uint32_t default_value = 2u << 24;
  static constexpr std::uint32_t ansi_flag = 4u << 24;

  std::uint32_t value = default_value;

  static TermColour rgb(render::Rgb8 c) {
    return {(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b};
  }
  static TermColour index(std::uint8_t n) { return {indexed_flag | n}; }
  static TermColour ansi(std::uint8_t n) { return {ansi_flag | (n & 0x0Fu)}; }
  bool is_default() const { return value == default_value; }
  bool is_indexed() const { return (value & indexed_flag) != 0; }
  bool is_ansi() const { return (value & ansi_flag) != 0; }
  friend bool operator==(const TermColour&, const TermColour&) = default;
};

// The 256-colour palette's colours 16-255 as terminals set them by default: a 6x6x6 cube and 24 greys.
render::Rgb8 palette_colour(std::uint8_t index);
// The index among 16-255 nearest to `c` (the first 16 are left out: every terminal has its own).
std::uint8_t nearest_palette_index(render::Rgb8 c);
// The ANSI colour (0-7 normal, 8-15 bright, in ANSI order: red is 1, blue 4) nearest to `c` among
// the PC's 16 text colours as they are by default; each of those is its own.
std::uint8_t nearest_ansi_colour(render::Rgb8 c);
TermColour term_colour(render::Rgb8 c, ColourForm form);

struct ShownCell {
  static constexpr char32_t unknown = 0xFFFFFFFF;  // a glyph no cell equals: draw it again

  char32_t glyph = U' ';
  TermColour foreground;
  TermColour background;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// The cells and size of mode 0x13 as drawn, by the terminal's cell aspect. Fits the terminal at 4:3.
struct PictureArea {
  int columns = 0;
  int rows = 0;
};
PictureArea picture_area(const Geometry& g, int rows_available);

class PictureRenderer;

class Display {
 public:
  // A picture unchanged for this many retraces is still: an image may replace its symbols.
  static constexpr std::uint64_t still_retraces = 18;
  // The most of a terminal the display uses: mode 0x13 is 320 pixels across, and 200 rows give a
  // picture of that width room at 4:3 in any cell shape.
  static constexpr int largest_columns = 320;
  static constexpr int largest_rows = 200;

  Display(Capabilities caps, Geometry geometry);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  const Capabilities& capabilities() const { return caps_; }
  const Geometry& geometry() const { return geometry_; }
  // Both forget what the terminal shows: the next frame clears it and draws everything.
  void set_capabilities(Capabilities caps);
  void resize(Geometry geometry);
  void forget();

  // Appends the bytes of one frame; nothing when the terminal already shows the machine's screen.
  void frame(const pc::Machine& machine, std::string& out);

  // The retrace at which the screen as shown changes with no change in the machine (the blink's
  // next turn, a picture becoming still), if there is one to wait for.
  std::optional<std::uint64_t> next_change(const pc::Machine& machine);

  // What takes the display's things off the terminal before it is left (a kitty image).
  std::string leaving() const;
  // What puts the pen and the cursor back as a shell expects them (plain colours, cursor shown),
  // only where the terminal is not known to have them so already.
  std::string plain_modes() const;

  // The shadow, for tests.
  const std::vector<ShownCell>& shown() const { return shadow_; }

 private:
  struct Position {
    int row = 0;
    int column = 0;
    friend bool operator==(const Position&, const Position&) = default;
  };
  struct Pen {
    TermColour foreground;
    TermColour background;
    friend bool operator==(const Pen&, const Pen&) = default;
  };

  void compose_text(const pc::Machine& machine);
  void compose_picture(const pc::Machine& machine);
  void emit_cells(std::string& out);
  void emit_cursor(std::string& out);
  void move_to(Position p, std::string& out);
  void set_pen(Pen pen, std::string& out);
  bool picture_still(const pc::Machine& machine) const;

  Capabilities caps_;
  Geometry geometry_;
  std::vector<ShownCell> shadow_;
  std::vector<ShownCell> want_;
  std::vector<bool> skip_;  // cells an image covers this frame: left alone
  bool clear_first_ = true;
  std::optional<Position> cursor_at_;
  std::optional<bool> cursor_shown_;
  std::optional<Position> want_cursor_;
  std::optional<Pen> pen_;

  // mode 0x13
  std::unique_ptr<PictureRenderer> renderer_;
  std::array<std::uint8_t, pc::frame_buffer_bytes> picture_pixels_{};
  std::array<pc::Rgb6, pc::Dac::entries> picture_colours_{};
  bool picture_known_ = false;
  std::uint64_t picture_changed_at_ = 0;
  PictureArea picture_area_;
  std::vector<ShownCell> picture_cells_;
  bool image_shown_ = false;
};

// The final text screen for the terminal's normal screen once the display is left, as the PC leaves
// it: rows from the first to the cursor's (the cursor's own only when it holds something), blinking
// cells with SGR 5, each row ended by CR LF so that the prompt comes under it. Cells in the colours
// the PC starts with and ESC[0m gives (light grey on black; a blank on black) are left in the
// terminal's own colours, so that on a light theme they read as any command's output does; other
// colours stay as the PC shows them. It starts and ends with the terminal's plain pen.
std::string final_screen(const pc::Machine& machine, ColourForm form);

}  // namespace hosts::terminal
