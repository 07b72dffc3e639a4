#include "hosts/window/screen.h"

#include <algorithm>

#include "hosts/quiet_standard_error.h"

namespace hosts::window {

namespace {

[[noreturn]] void unavailable(const char* what) {
  throw ScreenUnavailable(std::string(what) + ": " + SDL_GetError());
}

// A window as large as fits the desktop comfortably, in steps of 320x240 so that the text keeps an
// even look, never smaller than 640x480 unless the desktop is.
void default_size(int& width, int& height) {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int room_height = std::min(usable.h * 9 / 10, usable.w * 9 / 10 * 3 / 4);
  height = std::max(480, room_height / 240 * 240);
  if (height > usable.h) height = std::max(240, usable.h / 3 * 3);
  width = height * 4 / 3;
}

}  // namespace

Screen::Video::Video() {
  // The host handles SIGINT and SIGTERM itself, so that they end the program as it means them to.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's surface is the display server's own shared image (X11's MIT-SHM), into which only the
  // rectangles that changed are put; not a renderer's texture that SDL would draw whole at every update.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A window among others on a desktop: the compositor keeps drawing it.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A window on a desktop's display server, never a video driver that takes the console or draws
  // nowhere: without a server to reach, no window, said at once.
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    const auto set = [](const char* name) {
      return SDL_getenv(name) != nullptr && *SDL_getenv(name) != '\0';
    };
    const bool x11 = set("DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, !set("WAYLAND_DISPLAY") ? "x11" : x11 ? "x11,wayland" : "wayland");
  }
  bool opened = false;
  {
    const QuietStandardError quiet;
    opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!opened) unavailable("cannot open a window");
}

Screen::Video::~Video() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

Screen::Screen(const Options& options) {
  int width = options.width;
  int height = options.height;
  if (width <= 0 || height <= 0) default_size(width, height);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, flags));
  if (!window_) unavailable("cannot open a window");
  fullscreen_ = options.fullscreen;
  SDL_SetWindowMinimumSize(window_.get(), 320, 240);
  if (!SDL_GetWindowSurface(window_.get())) unavailable("cannot draw in a window");
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  SDL_StartTextInput();
  redraw();  // black until the first frame
}

Screen::~Screen() = default;

void Screen::output_size(int& width, int& height) const {
  SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
}

bool Screen::fit() {
  int width = 0;
  int height = 0;
  output_size(width, height);
  if (!drawable(width, height)) return false;
  if (width != scaler_.width() || height != scaler_.height() || raster_.width != raster_width_ ||
      raster_.height != raster_height_) {
    scaler_.resize(width, height, raster_.width, raster_.height);
    raster_width_ = raster_.width;
    raster_height_ = raster_.height;
    whole_ = true;
  }
  return true;
}

void Screen::copy_out(const Rect& r, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (!surface || r.width <= 0 || r.height <= 0) return;
  // The surface is the window's size, which may have changed since it was fitted: the part of both.
  const int w = std::min({r.width, surface->w - r.x, scaler_.width() - r.x});
  const int h = std::min({r.height, surface->h - r.y, scaler_.height() - r.y});
  if (w <= 0 || h <= 0) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const std::size_t pitch = static_cast<std::size_t>(scaler_.width()) * sizeof(std::uint32_t);
  const auto* from = reinterpret_cast<const std::uint8_t*>(scaler_.pixels().data()) +
                     static_cast<std::size_t>(r.y) * pitch +
                     static_cast<std::size_t>(r.x) * sizeof(std::uint32_t);
  auto* to = static_cast<std::uint8_t*>(surface->pixels) +
             static_cast<std::size_t>(r.y) * static_cast<std::size_t>(surface->pitch) +
             static_cast<std::size_t>(r.x) * surface->format->BytesPerPixel;
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, from, static_cast<int>(pitch), surface->format->format, to,
                    surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_.get());
  } else {
    const SDL_Rect rect{r.x, r.y, w, h};
    SDL_UpdateWindowSurfaceRects(window_.get(), &rect, 1);
  }
}

bool Screen::show(const Frame& frame) {
  const Rect changed = changed_rect(raster_, frame);
  if (changed.width == 0) return false;
  raster_ = frame;
  if (!fit()) return true;
  if (whole_) {
    redraw();
  } else {
    copy_out(scaler_.draw_changed(raster_, changed), false);
  }
  return true;
}

void Screen::redraw() {
  if (!fit()) return;
  scaler_.draw_all(raster_);
  whole_ = false;
  copy_out({0, 0, scaler_.width(), scaler_.height()}, true);
}

void Screen::set_fullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = on;
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
}

Frame Screen::read_back() {
  if (!fit()) return {};
  if (whole_) redraw();
  return {.width = scaler_.width(), .height = scaler_.height(), .pixels = scaler_.pixels()};
}

}  // namespace hosts::window
