// The host that shows the PC in the terminal it was started from: the controlling terminal in raw
// mode on its alternate screen for the length of a run, restored as it was found on every way out
// (exit, break key, end of key input, SIGTERM, SIGHUP, SIGINT, SIGQUIT, a fatal signal), and for
// the length of a stop by SIGTSTP.
//
// Where the alternate screen may be missing (a multiplexer, whose own setting decides; a terminal
// type without one), the shell's lines above the program are first scrolled up into the terminal's
// history rather than cleared away. On the way out the program's screen is cleared before the
// alternate screen is left, so that with or without one the final text screen is shown once, with the
// prompt under it.
//
// At each retrace the host keeps simulated time level with the wall clock (it sleeps when the PC is
// ahead, and lets go of a lag rather than rushing to catch up), takes what the terminal sent into the
// keyboard buffer and, once the terminal has taken the last frame, sends the next one. Output never
// blocks the PC: while the terminal lags, frames are left out, and the newest state goes once it
// drains. While a program waits for a key the host sleeps until a key, a resize, a signal or the
// next change of the screen as shown (the blink's turn), moving the clock on as it wakes.
//
// Keys come from the terminal, or from standard input when that is not a terminal (one key code a
// byte, one keystroke each time the program waits, its end ending the program). Ctrl-C on the
// terminal is the break key either way.
#pragma once

#include <termios.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "hosts/terminal/caps.h"
#include "hosts/terminal/display.h"
#include "hosts/terminal/keys.h"
#include "hosts/terminal/signals.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace hosts::terminal {

// The controlling terminal, opened as /dev/tty so that it is the screen whatever the standard
// streams are. Its modes as found come back when it is restored or destroyed.
class Tty {
 public:
  // Nothing when the process has no controlling terminal.
  static std::unique_ptr<Tty> open();
  // Another terminal device, such as the far end of a pseudo-terminal in a test; `fd` is duplicated.
  static std::unique_ptr<Tty> adopt(int fd);
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  int fd() const { return fd_; }
  const termios& modes_found() const { return found_; }
  void make_raw();
  void restore();
  Geometry geometry() const;

 private:
  Tty(int fd, const termios& found) : fd_(fd), found_(found) {}

  int fd_ = -1;
  termios found_{};
  bool raw_ = false;
};

class TerminalHost final : public pc::Host {
 public:
  enum class KeySource { terminal, standard_input };

  // `env` is the process environment unless a test gives its own.
  TerminalHost(std::unique_ptr<Tty> tty, KeySource keys, const Environment& env = process_environment);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void retrace(pc::Machine& machine) override;
  void await_key(pc::Machine& machine) override;
  void bell(pc::Machine& machine) override;

  // Gives the terminal back as it was found. With a machine (after a normal exit) its final text
  // screen is left on the terminal's normal screen. Called again, or by the destructor, it does
  // nothing more.
  void leave(const pc::Machine* final_screen_of);

  // The signal that ended the run, 0 if none did: the caller raises it again once all is restored.
  int ending_signal() const;

  const Capabilities& capabilities() const { return display_->capabilities(); }

  static const char* process_environment(const char* name);

 private:
  using Clock = std::chrono::steady_clock;

  void query_capabilities(Front front);
  void handle_events(pc::Machine* machine, const std::vector<InputEvent>& events);
  void read_terminal(pc::Machine* machine);
  void read_standard_input();
  bool take_standard_input_key(pc::Machine& machine);
  void check_signals(pc::Machine* machine);
  // Sleeps in poll until `until` or something to do (input, a signal, the terminal taking output).
  void wait(std::optional<Clock::time_point> until, bool with_standard_input);
  void pace(pc::Machine& machine);
  void catch_up_clock(pc::Machine& machine);
  void present(const pc::Machine& machine);
  void flush();
  void enter_screen();
  std::string entering() const;
  void note_frame_written();
  Clock::time_point wall_time_of(pc::timing::Nanoseconds simulated) const;
  void anchor(pc::timing::Nanoseconds simulated, Clock::time_point wall);

  std::unique_ptr<SignalWatch> signals_;
  std::unique_ptr<Tty> tty_;
  KeySource keys_;
  KeyDecoder decoder_;
  Replies replies_;
  std::unique_ptr<Display> display_;
  std::vector<InputEvent> early_keys_;  // typed while the queries were answered
  std::string out_;                     // bytes the terminal has not taken yet
  std::size_t out_at_ = 0;
  // Where in out_ the queued frame's synchronized update is: from the end of its start to the end of
  // its end. A terminal that has taken bytes between the two is inside it.
  std::size_t frame_inside_ = 0;
  std::size_t frame_done_ = 0;
  bool scroll_shell_up_ = false;  // the alternate screen may be missing
  std::deque<std::uint8_t> standard_input_;
  bool standard_input_ended_ = false;
  bool anchored_ = false;
  pc::timing::Nanoseconds simulated_anchor_ = 0;
  Clock::time_point wall_anchor_;
  Clock::time_point next_frame_at_;  // the earliest a retrace builds the next frame
  bool idle_ = false;                // the clock moves on while a program waits: retraces need nothing then
  bool terminal_gone_ = false;
  int ending_signal_ = 0;
  bool left_ = false;
};

}  // namespace hosts::terminal
