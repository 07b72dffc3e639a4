// The window on the desktop: an SDL window showing frames as frame.h places them, scaled on the
// processor (scale.h) into the window's surface. A frame sends the display only the rectangle that
// changed since the last, so that a piece arriving a few characters a retrace, or a cursor's blink,
// costs a few characters' worth of pixels, where a renderer's whole-window redraw at every retrace
// kept a core busy under a software rasteriser. Resizable; full screen (the desktop's size, the mouse
// pointer hidden) on and off. Nothing here reads keys or paces time: the window host does.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "hosts/owned.h"
#include "hosts/window/frame.h"
#include "hosts/window/scale.h"

namespace hosts::window {

// No window can be had: no display reached, or SDL's video refused. The reason is SDL's.
struct ScreenUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Screen {
 public:
  struct Options {
    std::string title;
    int width = 0;  // of the window's inside; 0: chosen from the desktop's size, at 4:3
    int height = 0;
    bool fullscreen = false;
  };

  explicit Screen(const Options& options);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Shows `frame` at once; false, showing nothing, where it is the frame shown already.
  bool show(const Frame& frame);
  // Shows the last frame again, as the window is now (after a resize, or when it was uncovered).
  void redraw();
  void set_fullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  std::uint32_t window_id() const { return SDL_GetWindowID(window_.get()); }
  // The size of the window's inside in pixels.
  void output_size(int& width, int& height) const;

  // The largest window the screen draws in: the window's pixels are kept at its size, which a display
  // server may make as large as 32767 pixels square (4 GB). A larger window is left as it is, the last frame
  // or black, until it is made smaller.
  static constexpr int largest_side = 8192;
  static constexpr long long largest_area = 7680LL * 4320;  // a display of eight thousand columns
  static bool drawable(int width, int height) {
    return width > 0 && height > 0 && width <= largest_side && height <= largest_side &&
           static_cast<long long>(width) * height <= largest_area;
  }

  // Where in the window the picture is.
  const Placement& placement() const { return scaler_.placement(); }

  // The window's pixels as the last frame was drawn, for tests.
  Frame read_back();

 private:
  // The scaler fitted to the window and the raster as they are now (made anew when either changed);
  // false when the window is too large to draw in.
  bool fit();
  // The window's pixels in `r` onto its surface and to the display: that rectangle alone, or all.
  void copy_out(const Rect& r, bool whole);

  // SDL's video, held for as long as the screen and given back last.
  struct Video {
    Video();
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
  };

  Video video_;
  Owned<SDL_Window, SDL_DestroyWindow> window_;
  Frame raster_;  // the last frame shown
  int raster_width_ = 0;
  int raster_height_ = 0;
  Scaler scaler_;
  bool whole_ = true;  // the whole window to be drawn again
  bool fullscreen_ = false;
};

}  // namespace hosts::window
