#include "hosts/window/screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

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

// Standard error sent nowhere for as long as it lives: the display libraries SDL loads say why they
// cannot connect on standard error themselves, in their own words, where the program's one line says it.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

Screen::Video::Video() {
  // The host handles SIGINT and SIGTERM itself, so that they end the program as it means them to.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
  // Frames go when the PC's retrace says, not the monitor's: no waiting for vertical sync.
  renderer_.reset(
      SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) unavailable("cannot draw in a window");
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  SDL_StartTextInput();
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
}

Screen::~Screen() = default;

void Screen::output_size(int& width, int& height) const {
  if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0)
    SDL_GetWindowSize(window_.get(), &width, &height);
}

void Screen::upload(const Frame& frame) {
  if (!raster_ || frame.width != raster_width_ || frame.height != raster_height_) {
    raster_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    frame.width, frame.height));
    if (!raster_) unavailable("cannot make the picture's texture");
    SDL_SetTextureScaleMode(raster_.get(), SDL_ScaleModeNearest);
    raster_width_ = frame.width;
    raster_height_ = frame.height;
  }
  SDL_UpdateTexture(raster_.get(), nullptr, frame.pixels.data(),
                    frame.width * static_cast<int>(sizeof(std::uint32_t)));
}

bool Screen::draw() {
  int width = 0;
  int height = 0;
  output_size(width, height);
  if (!drawable(width, height)) return false;
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  if (!raster_) return true;
  const Placement p = place(raster_width_, raster_height_, width, height);
  const int enlarged_width = raster_width_ * p.prescale_x;
  const int enlarged_height = raster_height_ * p.prescale_y;
  if (!enlarged_ || enlarged_width != enlarged_width_ || enlarged_height != enlarged_height_) {
    enlarged_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                      enlarged_width, enlarged_height));
    enlarged_width_ = enlarged_width;
    enlarged_height_ = enlarged_height;
    if (enlarged_) SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear);
  }
  const SDL_Rect shown{p.shown.x, p.shown.y, p.shown.width, p.shown.height};
  if (enlarged_ && SDL_SetRenderTarget(renderer_.get(), enlarged_.get()) == 0) {
    SDL_RenderCopy(renderer_.get(), raster_.get(), nullptr, nullptr);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    SDL_RenderCopy(renderer_.get(), enlarged_.get(), nullptr, &shown);
  } else {
    // No drawing into textures here: the picture goes straight in, sharp.
    SDL_RenderCopy(renderer_.get(), raster_.get(), nullptr, &shown);
  }
  return true;
}

void Screen::show(const Frame& frame) {
  upload(frame);
  if (draw()) SDL_RenderPresent(renderer_.get());
}

void Screen::redraw() {
  if (draw()) SDL_RenderPresent(renderer_.get());
}

void Screen::set_fullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = on;
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
}

Frame Screen::read_back() {
  if (!draw()) return {};
  Frame out;
  output_size(out.width, out.height);
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB888, out.pixels.data(),
                           out.width * static_cast<int>(sizeof(std::uint32_t))) != 0)
    unavailable("cannot read the window back");
  for (std::uint32_t& p : out.pixels) p &= 0x00FFFFFF;
  SDL_RenderPresent(renderer_.get());
  return out;
}

}  // namespace hosts::window
