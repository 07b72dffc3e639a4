/*
 * Passes the page's keys to the machine and the machine's screen to the page, holding the last
 * text layer and frame sent so that a retrace without change sends nothing.
 */
#include "hosts/web/host.h"

#include <utility>

namespace hosts::web {

void WebHost::take_input(pc::Machine& machine) {
  // Tested before the keys, so a stop ends the program without delivering those still queued.
  if (page_.stop_asked()) throw pc::ProgramEnd{pc::break_status};
  while (const auto event = page_.next_key())
    deliver(key_press(event->key, event->modifiers), machine.keyboard());
}

void WebHost::wait(pc::Machine&, std::optional<Clock::time_point> until, bool) {
  page_.wait(until);
}

bool WebHost::present(const pc::Machine& machine) {
  show_text(machine);
  draw_frame(machine, scratch_, frame_);
  if (frame_ == shown_) return false;
  page_.show(frame_, machine.retraces());
  // Keeps the sent frame for the next comparison without copying pixels; frame_ is left with the
  // older one, to be drawn over.
  std::swap(frame_, shown_);
  return true;
}

void WebHost::key_wait_begins(pc::Machine&) {
  page_.key_wait();
}

void WebHost::key_wait_ends(pc::Machine&) {
  page_.key_wait_over();
}

void WebHost::show_text(const pc::Machine& machine) {
  TextLayer layer = text_layer(machine, bar_, &glyph_namer_);
  if (layer == text_shown_) return;
  page_.show_text(layer);
  text_shown_ = std::move(layer);
}

void WebHost::show_final(const pc::Machine& machine) {
  show_text(machine);
  draw_frame(machine, {.blink_on = true, .cursor_on = true}, scratch_, frame_);
  page_.show(frame_, machine.retraces());
  std::swap(frame_, shown_);
}

}  // namespace hosts::web
