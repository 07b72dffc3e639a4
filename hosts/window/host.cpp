#include "hosts/window/host.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "hosts/window/keys.h"

namespace hosts::window {

namespace {

int wait_milliseconds(std::optional<Pacing::Clock::time_point> until) {
  if (!until) return -1;
  const auto left = *until - Pacing::Clock::now();
  if (left <= std::chrono::nanoseconds::zero()) return 0;
  // Rounded up, so that a wake-up is never a moment early and then a busy spin.
  return static_cast<int>(
      std::min<std::int64_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 60'000));
}

}  // namespace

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
      switch (press.kind) {
        case KeyPress::Kind::keystroke:
          machine.keyboard().push(press.key);  // a full buffer drops the key, as the PC's does
          return;
        case KeyPress::Kind::break_key:
          throw pc::ProgramEnd{pc::break_status};
        case KeyPress::Kind::toggle_fullscreen:
          if (event.key.repeat == 0) screen_->set_fullscreen(!screen_->fullscreen());
          redraw_ = true;
          return;
        case KeyPress::Kind::none:
          return;
      }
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

void WindowHost::take_events(pc::Machine& machine) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event, machine);
  check_signals();
}

void WindowHost::wait(std::optional<Clock::time_point> until, pc::Machine& machine) {
  SDL_Event event;
  const int ms = wait_milliseconds(until);
  const int got = ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, ms);
  if (got != 0) handle(event, machine);
  take_events(machine);
}

void WindowHost::present(const pc::Machine& machine) {
  const auto start = Clock::now();
  draw_frame(machine, scratch_, frame_);
  if (frame_ == shown_ && !redraw_) return;
  if (frame_ == shown_) {
    screen_->redraw();
  } else {
    screen_->show(frame_);
    std::swap(frame_, shown_);
  }
  redraw_ = false;
  pacing_.frame_shown(start, Clock::now());
}

void WindowHost::retrace(pc::Machine& machine) {
  if (pacing_.catching_up()) return;
  take_events(machine);
  const auto due = pacing_.retrace_due(machine, Clock::now());
  while (Clock::now() < due) wait(due, machine);
  if (pacing_.frame_wanted(Clock::now())) present(machine);
}

void WindowHost::await_key(pc::Machine& machine) {
  if (hooks_.waiting) hooks_.waiting(machine);
  pacing_.catch_up(machine, Clock::now());
  take_events(machine);
  present(machine);
  while (machine.keyboard().empty()) {
    std::optional<Clock::time_point> until;
    if (const auto retrace = next_change(machine)) until = pacing_.wall_time_of_retrace(*retrace);
    wait(until, machine);
    pacing_.catch_up(machine, Clock::now());
    present(machine);
  }
  if (hooks_.waited) hooks_.waited(machine);
}

}  // namespace hosts::window
