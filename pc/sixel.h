// Sixel pictures as the text terminals draw them: the data of a DCS string whose final byte is "q"
// (DCS P1 ; P2 ; P3 q data ST), decoded a byte at a time as it arrives, so that nothing of the string is
// held but the picture it draws. The rules are the VT330/VT340 programmer's reference's (its chapter on
// sixel graphics, the public description of the format), with what today's terminals agree on where the
// reference leaves a choice:
//
//   P1     the pixel's aspect ratio, height to width: 0, 1 or none 2:1, 2 5:1, 3 or 4 3:1, 5 or 6 2:1,
//          7, 8 or 9 1:1, any other 2:1. A sixel pixel is that many screen pixels high and one wide.
//   P2     1: pixels a sixel leaves at 0 stay as they were (`Picture::clear`). Else (0, 2, none) the
//          picture's area is drawn in the background, colour register 0, before the sixels: the area
//          Ph x Pv of the raster attributes and every pixel the data reaches. P3, the printers' grid size,
//          means nothing on a screen and is ignored.
//   "Pan;Pad;Ph;Pv   raster attributes, before the first sixel (later ones are ignored): the aspect
//          ratio Pan:Pad in place of P1's, rounded to a whole number and at least 1, and a picture at
//          least Ph x Pv pixels (the data may reach further)
//   #Pc;Pu;Px;Py;Pz  register Pc becomes the colour Px, Py, Pz in Pu's system, and is selected:
//          1 HLS, hue 0-360 (0 blue, 120 red, 240 green, as DEC turned the wheel), lightness and
//          saturation 0-100; 2 RGB, 0-100 each. Values past their range are taken at its end; another
//          Pu leaves the register as it was. #Pc alone selects the register.
//   !Pn s  the sixel s drawn Pn times (0 meaning 1)
//   ? to ~ a sixel: the byte less 0x3F is six pixels of one column, bit 0 the top one, drawn in the
//          selected colour; the column moves one to the right
//   $      DECGCR: back to the left edge of the band, to draw another colour over it
//   -      DECGNL: the next band, six sixel pixels down, at the left edge
// Any other byte is ignored, as the terminals ignore it: a malformed command draws nothing.
//
// The registers: each picture has 256 of its own (as today's terminals give), the first 16 at the
// VT340's own colours and the rest black, register 0 selected; a number past them wraps around, as the
// terminals take it modulo their count. Numbers saturate at 65535.
//
// The bounds: the picture is at most `Limits::width` pixels wide (the room to the canvas's right edge:
// the terminals drop what the data draws past the screen's edge) and holds at most `Limits::pixels`
// pixels: the bands that would pass it are dropped, and `cut()` says so. A repeat is drawn only as far
// as the width, so no count makes the work larger than the picture.
//
// Our own decoder rather than Debian's sixel library (libsixel-dev 1.10): its decoder takes a whole
// string in one buffer and returns an indexed image, so that the string would have to be held whole
// (hundreds of KiB where the parser keeps 64 KiB) and the pixels P2 1 leaves alone could not be told from
// the background; its record on malformed data is a run of fuzzing finds in that decoder (heap overflows
// in its image resizing and an integer overflow in its sixel loop, an endless loop on crafted input,
// 2019 on), on exactly the untrusted input a piece is. What it would add to the static render tool is
// small (it ships a static archive needing only libc, of which the decoder's objects would be linked),
// so that is no reason either way. The format is small and fully described, and this decoder is bounded
// by construction and fuzzed with the console (fuzz/checks.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/art_terminal.h"

namespace pc {

class SixelDecoder {
 public:
  struct Limits {
    int width = 0;
    std::size_t pixels = 0;
  };

  // `parameters`: the string's body before its "q" (digits and ";": P1;P2;P3). The picture is drawn from
  // empty: width and height 0.
  SixelDecoder(std::span<const std::uint8_t> parameters, Limits limits);

  // Draws the data onto `picture`, which grows as the data reaches further (wider in steps, so that a
  // picture whose width grows a column at a time is not copied for each; finish() trims it).
  void feed(std::span<const std::uint8_t> data, Picture& picture);
  // The data has ended: a command in progress is acted on, and the picture is trimmed to what was drawn
  // (and the raster attributes' size).
  void finish(Picture& picture);

  // The top pixel row of the band the data ended in, in screen pixels from the picture's top: where the
  // text cursor goes after the picture (pc/console.h).
  int cursor_y() const;
  // The data drew past the width or the pixels the limits allow, and that part was dropped.
  bool cut_right() const { return cut_right_; }
  bool cut_below() const { return cut_below_; }
  int aspect() const { return aspect_; }
  bool keeps_background() const { return keep_; }

  static constexpr std::size_t register_count = 256;
  // The 16 colours of the VT340's registers at power-on, 0xRRGGBB.
  static const std::array<std::uint32_t, 16> vt340_colours;

 private:
  enum class Command : std::uint8_t { none, repeat, colour, raster };

  void begin(Command command);
  void end_command(Picture& picture);
  void sixel(std::uint8_t bits, Picture& picture);
  // Makes the picture `width` x `height` at least, as far as the limits let it; false where they do not.
  bool reach(Picture& picture, int width, int height);
  void resize(Picture& picture, int width, int height);
  // The data has reached `width` x `height` (within the picture): the strips newly reached filled.
  void use(Picture& picture, int width, int height);
  int band_rows() const { return 6 * aspect_; }

  Limits limits_;
  int aspect_ = 2;
  bool keep_ = false;  // P2 1: pixels of 0 bits are left as they were

  std::array<std::uint32_t, register_count> registers_{};
  std::uint32_t colour_ = 0;

  Command command_ = Command::none;
  std::array<std::uint32_t, 5> params_{};
  std::size_t param_count_ = 0;
  bool have_digit_ = false;

  int x_ = 0;     // the sixel cursor's column
  int band_ = 0;  // and its band
  int repeat_ = 1;
  bool drawn_ = false;  // a sixel has come: raster attributes no longer count
  int used_width_ = 0;  // the columns the data reached, and the raster attributes' size
  int used_height_ = 0;
  bool cut_right_ = false;
  bool cut_below_ = false;
};

}  // namespace pc
