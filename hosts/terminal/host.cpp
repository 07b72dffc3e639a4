#include "hosts/terminal/host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "hosts/terminal/sequences.h"

namespace hosts::terminal {

namespace {

using namespace std::chrono_literals;

constexpr auto query_wait = 300ms;
constexpr auto leave_wait = 2s;
// A lag beyond this is let go of: the PC does not rush to make up time the display lost.
constexpr auto largest_lag = 100ms;

Instant instant(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<Instant>(t.time_since_epoch());
}

int poll_timeout(std::optional<std::chrono::steady_clock::time_point> until) {
  if (!until) return -1;
  const auto left = *until - std::chrono::steady_clock::now();
  if (left <= 0ns) return 0;
  // Rounded up, so that a wake-up is never a moment early and then a busy spin.
  return static_cast<int>(
      std::min<std::int64_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 60'000));
}

}  // namespace

// --- the terminal ---------------------------------------------------------------------------------

std::unique_ptr<Tty> Tty::open() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  termios found{};
  if (!::isatty(fd) || ::tcgetattr(fd, &found) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<Tty>(new Tty(fd, found));
}

std::unique_ptr<Tty> Tty::adopt(int fd) {
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  termios found{};
  if (own < 0) return nullptr;
  if (!::isatty(own) || ::tcgetattr(own, &found) != 0) {
    ::close(own);
    return nullptr;
  }
  return std::unique_ptr<Tty>(new Tty(own, found));
}

Tty::~Tty() {
  restore();
  ::close(fd_);
}

void Tty::make_raw() {
  termios raw = found_;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd_, TCSAFLUSH, &raw);
  raw_ = true;
}

void Tty::restore() {
  if (!raw_) return;
  // Flushing input drops answers to the queries that came too late, which the shell would show.
  ::tcsetattr(fd_, TCSAFLUSH, &found_);
  raw_ = false;
}

Geometry Tty::geometry() const {
  Geometry g;
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    g.columns = ws.ws_col;
    g.rows = ws.ws_row;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      g.cell_width = ws.ws_xpixel / ws.ws_col;
      g.cell_height = ws.ws_ypixel / ws.ws_row;
    }
  }
  return g;
}

// --- the host -----------------------------------------------------------------------------------

const char* TerminalHost::process_environment(const char* name) {
  return std::getenv(name);
}

TerminalHost::TerminalHost(std::unique_ptr<Tty> tty, KeySource keys, const Environment& env)
    : signals_(std::make_unique<SignalWatch>()), tty_(std::move(tty)), keys_(keys) {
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
    if (::poll(&p, 1, poll_timeout(until)) <= 0) continue;
    std::array<char, 512> buffer;
    const ssize_t n = ::read(tty_->fd(), buffer.data(), buffer.size());
    if (n <= 0) break;
    std::vector<InputEvent> events;
    decoder_.feed({buffer.data(), static_cast<std::size_t>(n)}, instant(Clock::now()), events);
    for (const InputEvent& e : events) {
      if (!note_reply(e, replies_)) early_keys_.push_back(e);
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
    out_.clear();
    out_at_ = 0;
    note_frame_written();
    out_ += entering();
    if (replies_.keyboard_protocol) out_ += seq::push_keyboard_protocol;
  }
  display_->forget();
}

void TerminalHost::handle_events(pc::Machine* machine, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    if (note_reply(e, replies_)) {
      // A late answer: take it as if it had come in time.
      if (e.kind == InputKind::keyboard_protocol && !decoder_.keyboard_protocol()) {
        out_ += seq::push_keyboard_protocol;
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
    if (!machine) {
      early_keys_.push_back(e);
    } else if (keys_ == KeySource::terminal) {
      machine->keyboard().push(e.key);  // a full buffer drops the key, as the PC's does
    }
  }
}

void TerminalHost::read_terminal(pc::Machine* machine) {
  std::vector<InputEvent> events;
  if (machine && !early_keys_.empty()) {
    events.swap(early_keys_);
  }
  std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t n = ::read(tty_->fd(), buffer.data(), buffer.size());
    if (n > 0) {
      decoder_.feed({buffer.data(), static_cast<std::size_t>(n)}, instant(Clock::now()), events);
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
  if (standard_input_.empty()) return false;
  const std::uint8_t code = standard_input_.front();
  if (code != 0) {
    standard_input_.pop_front();
    machine.keyboard().push(pc::plain_key(code));
    return true;
  }
  if (standard_input_.size() < 2) return false;
  standard_input_.pop_front();
  machine.keyboard().push(pc::extended_key(standard_input_.front()));
  standard_input_.pop_front();
  return true;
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
    if (machine) present(*machine);
  }
  if (signal_flags.pending_signal != 0) {
    ending_signal_ = signal_flags.pending_signal;
    throw pc::ProgramEnd{128 + ending_signal_};
  }
}

void TerminalHost::wait(std::optional<Clock::time_point> until, bool with_standard_input) {
  if (const auto d = decoder_.deadline()) {
    const Clock::time_point escape_due{std::chrono::duration_cast<Clock::duration>(*d)};
    if (!until || escape_due < *until) until = escape_due;
  }
  std::array<pollfd, 3> fds{};
  nfds_t count = 0;
  fds[count++] = {tty_->fd(), static_cast<short>(POLLIN | (out_.empty() ? 0 : POLLOUT)), 0};
  fds[count++] = {signals_->wake_fd(), POLLIN, 0};
  const bool standard_input = with_standard_input && !standard_input_ended_;
  if (standard_input) fds[count++] = {STDIN_FILENO, POLLIN, 0};
  if (::poll(fds.data(), count, poll_timeout(until)) <= 0) return;
  if (fds[1].revents != 0) signals_->drain();
  if (standard_input && fds[2].revents != 0) read_standard_input();
}

TerminalHost::Clock::time_point TerminalHost::wall_time_of(pc::timing::Nanoseconds simulated) const {
  const auto delta = std::chrono::nanoseconds(static_cast<std::int64_t>(simulated - simulated_anchor_));
  return wall_anchor_ + std::chrono::duration_cast<Clock::duration>(delta);
}

void TerminalHost::anchor(pc::timing::Nanoseconds simulated, Clock::time_point wall) {
  simulated_anchor_ = simulated;
  wall_anchor_ = wall;
  anchored_ = true;
}

void TerminalHost::pace(pc::Machine& machine) {
  const auto now = Clock::now();
  if (!anchored_) anchor(machine.now(), now);
  const auto due = wall_time_of(machine.now());
  if (now - due > largest_lag) {
    anchor(machine.now(), now);
    return;
  }
  while (Clock::now() < due) {
    wait(due, false);
    flush();
    read_terminal(&machine);
    check_signals(&machine);
  }
}

void TerminalHost::catch_up_clock(pc::Machine& machine) {
  const auto now = Clock::now();
  if (!anchored_) anchor(machine.now(), now);
  if (now <= wall_anchor_) return;
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - wall_anchor_).count();
  const pc::timing::Nanoseconds target = simulated_anchor_ + static_cast<pc::timing::Nanoseconds>(since);
  if (target <= machine.now()) return;
  struct Idle {
    bool& flag;
    explicit Idle(bool& f) : flag(f) { flag = true; }
    ~Idle() { flag = false; }
  } idle(idle_);
  machine.advance(target - machine.now());
}

void TerminalHost::note_frame_written() {
  if (out_.empty()) frame_inside_ = frame_done_ = 0;
  signal_flags.frame_open = out_at_ >= frame_inside_ && out_at_ < frame_done_;
}

void TerminalHost::flush() {
  while (out_at_ < out_.size()) {
    // A stop while the write is under way may cut the frame anywhere in it.
    if (out_at_ < frame_done_) signal_flags.frame_open = 1;
    const ssize_t n = ::write(tty_->fd(), out_.data() + out_at_, out_.size() - out_at_);
    if (n > 0) {
      out_at_ += static_cast<std::size_t>(n);
      note_frame_written();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      note_frame_written();
      return;
    }
    out_at_ = out_.size();  // the terminal is gone: nothing will take these bytes
    terminal_gone_ = true;
  }
  out_.clear();
  out_at_ = 0;
  note_frame_written();
}

void TerminalHost::present(const pc::Machine& machine) {
  flush();
  if (!out_.empty()) return;  // the terminal still has a frame to take: this one is left out
  const auto start = Clock::now();
  const std::size_t before = out_.size();
  display_->frame(machine, out_);
  if (out_.size() > before) {
    frame_inside_ = before + seq::synchronized_begin.size();
    frame_done_ = out_.size();
  }
  // A picture in a large terminal can take libchafa longer than a retrace: frames then take at most
  // half the time, so that the PC keeps its pace and the frames thin out instead.
  next_frame_at_ = Clock::now() + (Clock::now() - start);
  flush();
}

void TerminalHost::retrace(pc::Machine& machine) {
  if (idle_) return;
  read_terminal(&machine);
  check_signals(&machine);
  pace(machine);
  if (Clock::now() >= next_frame_at_) present(machine);
  flush();
}

void TerminalHost::await_key(pc::Machine& machine) {
  catch_up_clock(machine);
  read_terminal(&machine);
  check_signals(&machine);
  present(machine);
  for (;;) {
    if (!machine.keyboard().empty()) return;
    if (keys_ == KeySource::standard_input) {
      if (take_standard_input_key(machine)) return;
      if (standard_input_ended_) throw pc::ProgramEnd{pc::end_of_input_status};
    }
    std::optional<Clock::time_point> until;
    if (const auto retrace = display_->next_change(machine)) {
      until = wall_time_of(*retrace * pc::timing::retrace_period);
    }
    wait(until, keys_ == KeySource::standard_input);
    catch_up_clock(machine);
    read_terminal(&machine);
    check_signals(&machine);
    present(machine);
  }
}

void TerminalHost::bell(pc::Machine&) {
  out_ += '\a';
  flush();
}

int TerminalHost::ending_signal() const {
  return ending_signal_ != 0 ? ending_signal_ : signal_flags.pending_signal;
}

void TerminalHost::leave(const pc::Machine* final_screen_of) {
  if (left_) return;
  left_ = true;
  // Whatever frame is queued goes out whole before these: its synchronized update ends itself.
  std::string bye = display_->leaving();
  if (signal_flags.keyboard_protocol_pushed) bye += seq::pop_keyboard_protocol;
  bye += display_->plain_modes();
  bye += seq::clear_screen;
  bye += seq::leave_alternate_screen;
  if (final_screen_of) bye += final_screen(*final_screen_of, display_->capabilities().colours);
  out_ += bye;
  // What is queued goes out, within reason: a terminal that takes nothing must not hang the exit.
  const auto until = Clock::now() + leave_wait;
  while (!terminal_gone_ && !out_.empty() && Clock::now() < until) {
    flush();
    if (out_.empty()) break;
    pollfd p{tty_->fd(), POLLOUT, 0};
    ::poll(&p, 1, poll_timeout(until));
  }
  disarm_emergency_restore();
  signal_flags.keyboard_protocol_pushed = 0;
  signal_flags.kitty_images = 0;
  signal_flags.frame_open = 0;
  tty_->restore();
}

}  // namespace hosts::terminal
