// The window on the desktop: an SDL window with its renderer, showing frames as frame.h places them.
// Resizable; full screen (the desktop's size, the mouse pointer hidden) on and off. Nothing here reads
// keys or paces time: the window host does.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "hosts/owned.h"
#include "hosts/window/frame.h"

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

  // Shows `frame` at once.
  void show(const Frame& frame);
  // Shows the last frame again, as the window is now (after a resize, or when it was uncovered).
  void redraw();
  void set_fullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  std::uint32_t window_id() const { return SDL_GetWindowID(window_.get()); }
  // The size of the window's inside in pixels.
  void output_size(int& width, int& height) const;

  // The largest window the screen draws in: a renderer allocates a buffer of the window's size to draw,
  // which a display server may make as large as 32767 pixels square (4 GB, or a crash in a software
  // rasteriser). A larger window is left as it is, the last frame or black, until it is made smaller.
  static constexpr int largest_side = 8192;
  static constexpr long long largest_area = 7680LL * 4320;  // a display of eight thousand columns
  static bool drawable(int width, int height) {
    return width > 0 && height > 0 && width <= largest_side && height <= largest_side &&
           static_cast<long long>(width) * height <= largest_area;
  }

  // The window's pixels as the last frame was drawn, for tests.
  Frame read_back();

 private:
  // Draws the frame into the window's buffer; false, drawing nothing, when the window is too large.
  bool draw();
  void upload(const Frame& frame);

  // SDL's video, held for as long as the screen and given back last.
  struct Video {
    Video();
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
  };

  Video video_;
  Owned<SDL_Window, SDL_DestroyWindow> window_;
  Owned<SDL_Renderer, SDL_DestroyRenderer> renderer_;
  Owned<SDL_Texture, SDL_DestroyTexture> raster_;  // the frame as it is, copied pixel for pixel when enlarged
  Owned<SDL_Texture, SDL_DestroyTexture>
      enlarged_;  // whole-pixel enlargement, scaled smoothly into the window
  int raster_width_ = 0;
  int raster_height_ = 0;
  int enlarged_width_ = 0;
  int enlarged_height_ = 0;
  bool fullscreen_ = false;
};

}  // namespace hosts::window
