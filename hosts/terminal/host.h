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
// It runs the PC in the loop every display shares (hosts/paced_host.h): its input is what the terminal
// sent, resizes and signals; its wait a poll of the terminal, the signals and (for scripted keys)
// standard input; and a frame goes out once the terminal has taken the last one (output.h), the time
// it took told to the display (which sends a moving picture as images only while the terminal keeps
// up). The screen as shown also changes by itself when a picture becomes still (display.h).
//
// Keys come from the terminal, or from standard input when that is not a terminal (one key code a
// byte, one keystroke each time the program waits, its end ending the program). Ctrl-C on the
// terminal is the break key either way.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/key_table.h"
#include "hosts/paced_host.h"
#include "hosts/terminal/caps.h"
#include "hosts/terminal/display.h"
#include "hosts/terminal/keys.h"
#include "hosts/terminal/output.h"
#include "hosts/terminal/signals.h"
#include "hosts/terminal/tty.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace hosts::terminal {

class TerminalHost final : public PacedHost {
 public:
  enum class KeySource { terminal, standard_input };

  // `env` is the process environment unless a test gives its own.
  TerminalHost(std::unique_ptr<Tty> tty, KeySource keys, const Environment& env = process_environment);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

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
  void take_input(pc::Machine& machine) override;
  void wait(pc::Machine& machine, std::optional<Clock::time_point> until, bool for_key) override;
  bool present(const pc::Machine& machine) override;
  std::optional<std::uint64_t> next_change(const pc::Machine& machine) override;
  bool key_ready(pc::Machine& machine) override;

  void query_capabilities(Front front);
  void handle_events(pc::Machine* machine, const std::vector<InputEvent>& events);
  void read_terminal(pc::Machine* machine);
  void read_standard_input();
  bool take_standard_input_key(pc::Machine& machine);
  void check_signals(pc::Machine* machine);
  // Sleeps in poll until `until` or something to do (input, a signal, the terminal taking output).
  void poll_until(std::optional<Clock::time_point> until, bool with_standard_input);
  void flush();
  void enter_screen();
  std::string entering() const;

  std::unique_ptr<SignalWatch> signals_;
  std::unique_ptr<Tty> tty_;
  KeySource keys_;
  KeyDecoder decoder_;
  Replies replies_;
  std::unique_ptr<Display> display_;
  std::vector<InputEvent> early_keys_;  // typed while the queries were answered
  std::unique_ptr<Output> out_;
  std::optional<Clock::time_point> frame_queued_at_;  // the last frame, until the terminal has taken it
  bool scroll_shell_up_ = false;                      // the alternate screen may be missing
  std::deque<std::uint8_t> standard_input_;
  KeyCodeReader standard_input_codes_;
  bool standard_input_ended_ = false;
  bool terminal_gone_ = false;  // it hung up
  int ending_signal_ = 0;
  bool left_ = false;
};

// After a run shown somewhere else (a window), the final text screen on the terminal the program was
// started from, as the terminal display leaves it after a normal exit; nothing without a terminal.
void print_final_screen(const pc::Machine& machine,
                        const Environment& env = TerminalHost::process_environment);

}  // namespace hosts::terminal
