#include "hosts/window/host.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <utility>

#include "hosts/window/keys.h"

namespace hosts::window {

WindowHost::WindowHost(std::unique_ptr<Screen> screen) : screen_(std::move(screen)) {
  wake_event_ = SDL_RegisterEvents(1);
  if (wake_event_ != static_cast<Uint32>(-1) && ::pipe2(stop_pipe_.data(), O_CLOEXEC) == 0) {
    waker_ = std::thread([this] {
      std::array<pollfd, 2> fds{{{signals_.wake_fd(), POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}}};
      for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[1].revents != 0) return;
        if (fds[0].revents != 0) {
          signals_.drain();
          SDL_Event e{};
          e.type = wake_event_;
          SDL_PushEvent(&e);
        }
      }
    });
  }
}

WindowHost::~WindowHost() {
  if (waker_.joinable()) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(stop_pipe_[1], &b, 1);
    waker_.join();
  }
  for (const int fd : stop_pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void WindowHost::check_signals() {
  if (const int sig = EndingSignals::pending(); sig != 0) {
    ending_signal_ = sig;
    throw pc::ProgramEnd{128 + sig};
  }
}

void WindowHost::handle(const SDL_Event& event, pc::Machine& machine) {
  switch (event.type) {
    case SDL_QUIT:
      throw pc::ProgramEnd{pc::break_status};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_RESTORED)
        redraw_ = true;
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_ = true;
      return;
    case SDL_KEYDOWN: {
      const KeyPress press = key_press(event.key.keysym);
      swallow_text_ = press.swallow_text;
      if (deliver(press, machine.keyboard()) && event.key.repeat == 0) {
        if (press.kind == KeyPress::Kind::toggle_sound) {
          toggle_sound();
        } else {
          screen_->set_fullscreen(!screen_->fullscreen());
          redraw_ = true;
        }
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      const int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      for (const pc::Keystroke k : wheel_keys(sign * event.wheel.x, -sign * event.wheel.y))
        machine.keyboard().push(k);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) drag_.press(event.button.x, event.button.y);
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) drag_.release();
      return;
    case SDL_MOUSEMOTION: {
      // A text cell of the raster (9x16 of its 720x400) as large as the window shows it.
      const Rect shown = screen_->placement().shown;
      for (const pc::Keystroke k :
           drag_.move(event.motion.x, event.motion.y, std::max(1, shown.width * 9 / 720),
                      std::max(1, shown.height * 16 / 400)))
        machine.keyboard().push(k);
      return;
    }
    case SDL_TEXTINPUT:
      if (std::exchange(swallow_text_, false)) return;
      for (const pc::Keystroke k : typed(event.text.text)) machine.keyboard().push(k);
      return;
    default:
      return;
  }
}

void WindowHost::take_input(pc::Machine& machine) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event, machine);
  check_signals();
}

void WindowHost::wait(pc::Machine& machine, std::optional<Clock::time_point> until, bool) {
  SDL_Event event;
  const int ms = wait_milliseconds(until);
  const int got = ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, ms);
  if (got != 0) handle(event, machine);
}

bool WindowHost::present(const pc::Machine& machine) {
  draw_frame(machine, scratch_, frame_);
  // The screen keeps the frame it shows and sends only what differs from it.
  if (!screen_->show(frame_)) {
    if (!redraw_) return false;
    screen_->redraw();
  }
  redraw_ = false;
  return true;
}

void WindowHost::key_wait_begins(pc::Machine& machine) {
  if (hooks_.waiting) hooks_.waiting(machine);
}

void WindowHost::key_wait_ends(pc::Machine& machine) {
  if (hooks_.waited) hooks_.waited(machine);
}

}  // namespace hosts::window
