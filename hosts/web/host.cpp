#include "hosts/web/host.h"

#include <utility>

namespace hosts::web {

void WebHost::take_keys(pc::Machine& machine) {
  if (page_.stop_asked()) throw pc::ProgramEnd{pc::break_status};
  while (const auto event = page_.next_key()) {
    const KeyPress press = key_press(event->key, event->modifiers);
    switch (press.kind) {
      case KeyPress::Kind::keystroke:
        machine.keyboard().push(press.key);  // a full buffer drops the key, as the PC's does
        break;
      case KeyPress::Kind::break_key:
        throw pc::ProgramEnd{pc::break_status};
      case KeyPress::Kind::none:
        break;
    }
  }
}

void WebHost::present(const pc::Machine& machine) {
  const auto start = Clock::now();
  draw_frame(machine, scratch_, frame_);
  if (frame_ == shown_) return;
  page_.show(frame_, machine.retraces());
  std::swap(frame_, shown_);
  pacing_.frame_shown(start, Clock::now());
}

void WebHost::show_final(const pc::Machine& machine) {
  draw_frame(machine, {.blink_on = true, .cursor_on = true}, scratch_, frame_);
  page_.show(frame_, machine.retraces());
  std::swap(frame_, shown_);
}

void WebHost::retrace(pc::Machine& machine) {
  if (pacing_.catching_up()) return;
  take_keys(machine);
  const auto due = pacing_.retrace_due(machine, Clock::now());
  while (Clock::now() < due) {
    page_.wait(due);
    take_keys(machine);
  }
  if (pacing_.frame_wanted(Clock::now())) present(machine);
}

void WebHost::await_key(pc::Machine& machine) {
  page_.key_wait();
  pacing_.catch_up(machine, Clock::now());
  take_keys(machine);
  present(machine);
  while (machine.keyboard().empty()) {
    std::optional<Clock::time_point> until;
    if (const auto retrace = next_change(machine)) until = pacing_.wall_time_of_retrace(*retrace);
    page_.wait(until);
    pacing_.catch_up(machine, Clock::now());
    take_keys(machine);
    present(machine);
  }
}

}  // namespace hosts::web
