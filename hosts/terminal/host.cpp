#include "hosts/terminal/host.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "hosts/terminal/final_screen.h"
#include "hosts/terminal/sequences.h"

namespace hosts::terminal {

namespace {

using namespace std::chrono_literals;

constexpr auto query_wait = 300ms;
// A terminal that resumes within this long gets its screen, its cursor and the final text screen back.
constexpr auto leave_wait = 10s;

Instant instant(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<Instant>(t.time_since_epoch());
}

}  // namespace

// --- the host -----------------------------------------------------------------------------------

const char* TerminalHost::process_environment(const char* name) {
  return std::getenv(name);
}

TerminalHost::TerminalHost(std::unique_ptr<Tty> tty, KeySource keys, const Environment& env)
    : signals_(std::make_unique<SignalWatch>()),
      tty_(std::move(tty)),
      keys_(keys),
      out_(std::make_unique<Output>(tty_->fd())) {
  const char* term = env("TERM");
  const TermInfo info = look_up_terminfo(term ? term : "");
  const Front front = front_of(env);
  scroll_shell_up_ = alternate_screen_uncertain(front, info);

  tty_->make_raw();
  arm_emergency_restore(tty_->fd(), tty_->modes_found());
  write_raw(tty_->fd(), entering());
  query_capabilities(front);

  Geometry geometry = tty_->geometry();
  if (geometry.cell_width == 0) {
    geometry.cell_width = replies_.cell_width;
    geometry.cell_height = replies_.cell_height;
  }
  const Capabilities caps{colour_form(env, info, replies_.colour_kept), image_form(replies_, geometry)};
  display_ = std::make_unique<Display>(caps, geometry);
  signal_flags.kitty_images = caps.images == ImageForm::kitty;
  ::fcntl(tty_->fd(), F_SETFL, ::fcntl(tty_->fd(), F_GETFL) | O_NONBLOCK);
}

std::string TerminalHost::entering() const {
  std::string s(seq::enter_alternate_screen);
  if (scroll_shell_up_) {
    // One line feed fewer than the terminal has rows, from wherever the cursor is: the rows above the
    // cursor's (the shell's lines and the command, the cursor at the start of the line under them)
    // scroll up into the history, whatever their number. On an alternate screen this scrolls blank
    // rows only.
    s += '\r';
    s.append(static_cast<std::size_t>(std::max(0, tty_->geometry().rows - 1)), '\n');
  }
  return s;
}

TerminalHost::~TerminalHost() {
  leave(nullptr);
}

void TerminalHost::query_capabilities(Front front) {
  write_raw(tty_->fd(), capability_queries(front));
  const auto until = Clock::now() + query_wait;
  while (!replies_.attributes && Clock::now() < until) {
    pollfd p{tty_->fd(), POLLIN, 0};
    if (::poll(&p, 1, wait_milliseconds(until)) <= 0) continue;
    std::array<char, 512> buffer;
    const ssize_t n = ::read(tty_->fd(), buffer.data(), buffer.size());
    if (n <= 0) break;
    std::vector<InputEvent> events;
    decoder_.feed({buffer.data(), static_cast<std::size_t>(n)}, instant(Clock::now()), events);
    for (const InputEvent& e : events) {
      if (!note_reply(e, replies_) && early_keys_.size() < pc::KeyboardBuffer::capacity)
        early_keys_.push_back(e);
    }
  }
  if (replies_.keyboard_protocol) {
    write_raw(tty_->fd(), seq::push_keyboard_protocol);
    decoder_.set_keyboard_protocol(true);
    signal_flags.keyboard_protocol_pushed = 1;
  }
}

void TerminalHost::enter_screen() {
  // Back from a stop: the shell had the terminal and may have set its own modes. Only a stop that
  // gave the terminal back left the alternate screen; entering it twice would lose the cursor
  // position saved for the way out.
  tty_->make_raw();
  if (signal_flags.suspended) {
    signal_flags.suspended = 0;
    // The rest of a frame cut off by the stop would land on the shell's screen: it is dropped, and
    // the display draws everything again.
    out_->drop();
    out_->append(entering());
    if (replies_.keyboard_protocol) out_->append(seq::push_keyboard_protocol);
  }
  display_->forget();
}

void TerminalHost::handle_events(pc::Machine* machine, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    if (note_reply(e, replies_)) {
      // A late answer: take it as if it had come in time.
      if (e.kind == InputKind::keyboard_protocol && !decoder_.keyboard_protocol()) {
        out_->append(seq::push_keyboard_protocol);
        decoder_.set_keyboard_protocol(true);
        signal_flags.keyboard_protocol_pushed = 1;
      }
      Capabilities caps = display_->capabilities();
      caps.images = image_form(replies_, display_->geometry());
      if (caps != display_->capabilities()) {
        display_->set_capabilities(caps);
        signal_flags.kitty_images = caps.images == ImageForm::kitty;
      }
      continue;
    }
    if (e.kind == InputKind::break_key) throw pc::ProgramEnd{pc::break_status};
    if (e.kind == InputKind::toggle_sound) {
      toggle_sound();
      continue;
    }
    if (!machine) {
      // Typed before the program runs: kept as the keyboard buffer would keep them, 15 at most.
      if (early_keys_.size() < pc::KeyboardBuffer::capacity) early_keys_.push_back(e);
    } else if (keys_ == KeySource::terminal) {
      machine->keyboard().push(e.key);  // a full buffer drops the key, as the PC's does
    }
  }
}

void TerminalHost::read_terminal(pc::Machine* machine) {
  if (machine && !early_keys_.empty()) {
    std::vector<InputEvent> early;
    early.swap(early_keys_);
    handle_events(machine, early);
  }
  // A turn reads a bounded amount, and its keys go to the keyboard buffer as they come (what does not
  // fit is dropped, as on the PC): a paste or an endless stream keeps memory flat, and signals, the
  // break key and frames keep their pace while it lasts.
  constexpr int reads_a_turn = 4;
  std::array<char, 4096> buffer;
  std::vector<InputEvent> events;
  for (int turn = 0; turn < reads_a_turn;) {
    const ssize_t n = ::read(tty_->fd(), buffer.data(), buffer.size());
    if (n > 0) {
      decoder_.feed({buffer.data(), static_cast<std::size_t>(n)}, instant(Clock::now()), events);
      handle_events(machine, events);
      events.clear();
      ++turn;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      // The terminal hung up: end the run as its hang-up signal would.
      terminal_gone_ = true;
      if (ending_signal_ == 0) ending_signal_ = SIGHUP;
      throw pc::ProgramEnd{128 + SIGHUP};
    }
    break;
  }
  decoder_.expire(instant(Clock::now()), events);
  handle_events(machine, events);
}

void TerminalHost::read_standard_input() {
  std::array<std::uint8_t, 4096> buffer;
  const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
  if (n > 0) {
    standard_input_.insert(standard_input_.end(), buffer.begin(), buffer.begin() + n);
  } else if (n == 0 || errno != EINTR) {
    standard_input_ended_ = true;
  }
}

bool TerminalHost::take_standard_input_key(pc::Machine& machine) {
  while (!standard_input_.empty()) {
    const std::uint8_t code = standard_input_.front();
    standard_input_.pop_front();
    if (const auto key = standard_input_codes_.take(code)) {
      machine.keyboard().push(*key);
      return true;
    }
  }
  return false;
}

void TerminalHost::check_signals(pc::Machine* machine) {
  if (signal_flags.continued) {
    signal_flags.continued = 0;
    enter_screen();
  }
  if (signal_flags.resized) {
    signal_flags.resized = 0;
    Geometry g = tty_->geometry();
    const Geometry old = display_->geometry();
    if (g.cell_width == 0) {
      g.cell_width = old.cell_width;
      g.cell_height = old.cell_height;
    }
    display_->resize(g);
    if (machine) show(*machine);
  }
  if (signals_->pending_signal() != 0) {
    ending_signal_ = signals_->pending_signal();
    throw pc::ProgramEnd{128 + ending_signal_};
  }
}

void TerminalHost::poll_until(std::optional<Clock::time_point> until, bool with_standard_input) {
  if (const auto d = decoder_.deadline()) {
    const Clock::time_point escape_due{std::chrono::duration_cast<Clock::duration>(*d)};
    if (!until || escape_due < *until) until = escape_due;
  }
  std::array<pollfd, 3> fds{};
  nfds_t count = 0;
  fds[count++] = {tty_->fd(), static_cast<short>(POLLIN | (out_->empty() ? 0 : POLLOUT)), 0};
  fds[count++] = {signals_->wake_fd(), POLLIN, 0};
  const bool standard_input = with_standard_input && !standard_input_ended_;
  if (standard_input) fds[count++] = {STDIN_FILENO, POLLIN, 0};
  if (::poll(fds.data(), count, wait_milliseconds(until)) <= 0) return;
  if (fds[1].revents != 0) signals_->drain();
  if (standard_input && fds[2].revents != 0) read_standard_input();
}

void TerminalHost::wait(pc::Machine&, std::optional<Clock::time_point> until, bool for_key) {
  // Scripted keys are read while the program waits for one, a key each wait.
  poll_until(until, for_key && keys_ == KeySource::standard_input);
}

void TerminalHost::take_input(pc::Machine& machine) {
  flush();
  read_terminal(&machine);
  check_signals(&machine);
}

void TerminalHost::flush() {
  out_->flush();
  if (out_->gone()) terminal_gone_ = true;
  if (frame_queued_at_ && out_->empty()) {
    display_->frame_taken(Clock::now() - *frame_queued_at_);
    frame_queued_at_.reset();
  }
}

bool TerminalHost::present(const pc::Machine& machine) {
  flush();
  if (!out_->empty()) return false;  // the terminal still has a frame to take: this one is left out
  // A picture in a large terminal can take libchafa longer than a retrace: the pacing spaces the frames.
  out_->add_frame(seq::synchronized_begin.size(), [&](std::string& out) { display_->frame(machine, out); });
  if (!out_->empty()) frame_queued_at_ = Clock::now();
  flush();
  return true;
}

std::optional<std::uint64_t> TerminalHost::next_change(const pc::Machine& machine) {
  return display_->next_change(machine);
}

bool TerminalHost::key_ready(pc::Machine& machine) {
  if (!machine.keyboard().empty()) return true;
  if (keys_ != KeySource::standard_input) return false;
  if (take_standard_input_key(machine)) return true;
  if (standard_input_ended_) throw pc::ProgramEnd{pc::end_of_input_status};
  return false;
}

void TerminalHost::bell(pc::Machine&) {
  out_->append("\a");
  flush();
}

int TerminalHost::ending_signal() const {
  return ending_signal_ != 0 ? ending_signal_ : signals_->pending_signal();
}

void TerminalHost::leave(const pc::Machine* final_screen_of) {
  if (left_) return;
  left_ = true;
  // A terminal that stopped reading may come back: the rest of a stale frame goes, but not the way out.
  const bool cut = out_->cut_frame(seq::synchronized_end);
  std::string bye = display_->leaving();
  if (signal_flags.keyboard_protocol_pushed) bye += seq::pop_keyboard_protocol;
  bye += cut ? std::string(seq::plain_pen) + std::string(seq::show_cursor) : display_->plain_modes();
  bye += seq::clear_screen;
  bye += seq::leave_alternate_screen;
  if (final_screen_of) bye += final_screen(*final_screen_of, display_->capabilities().colours);
  out_->append(bye);
  // What is queued goes out, within reason: a terminal that takes nothing must not hang the exit.
  if (!terminal_gone_) out_->drain(leave_wait);
  disarm_emergency_restore();
  signal_flags.keyboard_protocol_pushed = 0;
  signal_flags.kitty_images = 0;
  signal_flags.frame_open = 0;
  tty_->restore();
}

void print_final_screen(const pc::Machine& machine, const Environment& env) {
  const auto tty = Tty::open();
  if (!tty) return;
  const char* term = env("TERM");
  const ColourForm colours = colour_form(env, look_up_terminfo(term ? term : ""), std::nullopt);
  write_raw(tty->fd(), final_screen(machine, colours));
}

}  // namespace hosts::terminal
