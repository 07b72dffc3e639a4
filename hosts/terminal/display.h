// The terminal display's frame builder: turns the machine's screen into the bytes that bring a
// terminal from what it shows to what the PC shows now. It keeps a shadow of the terminal's cells,
// pen, cursor and picture, and never writes anything itself, so tests and benchmarks drive it
// directly and the host only moves its bytes.
//
// Text mode is drawn cell for cell, centred in a larger terminal: the CP437 glyph as its Unicode character,
// the colours from the DAC through the palette registers, blink drawn here from the retrace count, the
// terminal's cursor where the VGA's would be seen (not on a cell whose foreground is its background,
// where the VGA's, drawn in the foreground colour, shows nothing). In a terminal smaller than 80x25
// the part that fits is drawn from the top left and the last terminal row says what size is needed.
// Mode 0x13 is centred too, scaled to fit at 4:3: as a sixel or kitty image where the terminal shows them
// (its changes sent as they come while the terminal keeps up, else once it has been still for a
// moment), as block symbols otherwise. The cells around the PC's
// screen show the VGA's border colour, black, as a monitor shows its overscan; the host gives them
// back to the terminal's own background as it leaves.
//
// A frame sends only the cells that differ from the shadow, moves the cursor only between cells that
// are not adjacent, sets colours only where they change, and is wrapped in synchronized output
// (mode 2026). A frame with no change is empty. Mode 0x13's own rules are display_picture.cpp's.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/glyph_names.h"
#include "hosts/terminal/cells.h"
#include "pc/machine.h"
#include "render/colour.h"

namespace hosts::terminal {

// Mode 0x13's cells, by the terminal's cell aspect: the picture fits the terminal at 4:3.
PictureArea picture_area(const Geometry& g, int rows_available);

class PictureSymbols;

class Display {
 public:
  // A picture unchanged for this many retraces is still: an image replaces its symbols.
  static constexpr std::uint64_t still_retraces = 18;
  // An image frame the terminal takes longer than this to read means that it cannot keep up with a
  // moving picture as images (fewer than some 17 a second): symbols until the picture is still.
  static constexpr std::chrono::milliseconds image_frame_limit{57};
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

  // The terminal took the last frame `took` after it was queued.
  void frame_taken(std::chrono::nanoseconds took);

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
  void compose_picture(const pc::Machine& machine, std::string& body);
  std::string picture_image(bool whole);
  void emit_cells(std::string& out);
  void emit_cursor(std::string& out);
  void move_to(Position p, std::string& out);
  void set_pen(Pen pen, std::string& out);
  bool picture_still(const pc::Machine& machine) const;

  Capabilities caps_;
  Geometry geometry_;
  std::vector<ShownCell> shadow_;
  std::vector<ShownCell> want_;
  GlyphNamer glyph_namer_;  // the characters of the font the text mode shows
  std::vector<bool> skip_;  // cells an image covers this frame: left alone
  bool clear_first_ = true;
  std::optional<Position> cursor_at_;
  std::optional<bool> cursor_shown_;
  std::optional<Position> want_cursor_;
  std::optional<Pen> pen_;
  Position origin_;  // where the PC's screen starts: centred in a larger terminal

  // mode 0x13: the picture as the machine last had it, and as the terminal's image shows it
  std::unique_ptr<PictureSymbols> symbols_;
  std::array<std::uint8_t, pc::frame_buffer_bytes> picture_pixels_{};
  render::DacColours picture_colours_{};
  bool picture_known_ = false;
  std::uint64_t picture_changed_at_ = 0;
  PictureArea picture_area_;
  bool image_shown_ = false;
  std::array<std::uint8_t, pc::frame_buffer_bytes> image_pixels_{};
  render::DacColours image_colours_{};
  // The super VGA's 640x400, whose image is made of its own pixels (its symbols, of the picture reduced
  // to 320x200): as the machine last had it (empty in any other mode), and as the image shows it.
  std::vector<std::uint8_t> full_pixels_;
  std::vector<std::uint8_t> full_image_;
  bool image_full_ = false;     // the image shown is of those pixels
  bool image_frame_ = false;    // the last frame sent an image
  bool images_behind_ = false;  // the terminal took an image frame too slowly: symbols while it moves
};

}  // namespace hosts::terminal
