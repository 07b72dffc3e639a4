// The terminal host on a pseudo-terminal: a small program runs on it while the test plays the
// terminal at the far end (answering the start-up queries, typing keys, reading every byte). Keys
// must reach the program, each way out must give the terminal back as it was found, and what the
// terminal is left showing must be the final text screen.
#include "hosts/terminal_host.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vterm.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

#include "common/platform.h"
#include "common/screen_text.h"

namespace {

using namespace std::chrono_literals;
using hosts::terminal::TerminalHost;
using hosts::terminal::Tty;

// The terminal's side of a pseudo-terminal. Once the host's device-attributes query has come it
// answers it (and the keyboard-protocol query, if asked to), then types its keys; `act` runs after
// that, for a signal or a resize.
class FakeTerminal {
 public:
  struct Script {
    std::vector<std::string> keys;  // each written on its own, 80 ms apart
    bool keyboard_protocol = false;
    std::function<void(FakeTerminal&)> act;
  };

  explicit FakeTerminal(Script script) : script_(std::move(script)) {
    winsize ws{25, 80, 0, 0};
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("no pty");
    ::tcgetattr(slave_, &found_);
    reader_ = std::thread([this] { play(); });
  }
  ~FakeTerminal() {
    done_ = true;
    reader_.join();
    ::close(master_);
    ::close(slave_);
  }

  int device() const { return slave_; }
  const termios& modes_found() const { return found_; }
  void resize(unsigned short columns, unsigned short rows) {
    winsize ws{rows, columns, 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // Everything the host wrote, once it is done.
  std::string received() {
    std::this_thread::sleep_for(50ms);  // the last bytes on their way through the pty
    const std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void play() {
    bool answered = false;
    std::size_t typed = 0;
    auto next_key_at = std::chrono::steady_clock::now();
    while (!done_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) {
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
          const std::lock_guard lock(mutex_);
          received_.append(buffer, static_cast<std::size_t>(n));
        }
      }
      std::string seen;
      {
        const std::lock_guard lock(mutex_);
        seen = received_;
      }
      const auto now = std::chrono::steady_clock::now();
      if (!answered && seen.find("\x1b[c") != std::string::npos) {
        answered = true;
        if (script_.keyboard_protocol) write("\x1b[?0u");
        write("\x1b[?62;22c");
        next_key_at = now + 150ms;
      } else if (answered && typed < script_.keys.size() && now >= next_key_at) {
        write(script_.keys[typed++]);
        next_key_at = now + 80ms;
      } else if (answered && typed == script_.keys.size() && now >= next_key_at && script_.act) {
        auto act = std::move(script_.act);
        script_.act = nullptr;
        act(*this);
      }
    }
  }
  void write(std::string_view s) { [[maybe_unused]] const ssize_t n = ::write(master_, s.data(), s.size()); }

  Script script_;
  int master_ = -1;
  int slave_ = -1;
  termios found_{};
  std::thread reader_;
  std::atomic<bool> done_ = false;
  std::mutex mutex_;
  std::string received_;
};

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

struct TerminalRun {
  int status = -1;
  int ending_signal = 0;
  std::vector<std::uint8_t> codes;  // every key code the program read
  std::string output;
  bool modes_restored = false;
};

// Runs `program` on a terminal host over the fake terminal, reading keys until Escape, and leaves
// as run_main does.
TerminalRun run_on_terminal(FakeTerminal::Script script,
                            const std::function<void(std::vector<std::uint8_t>&)>& program) {
  FakeTerminal terminal(std::move(script));
  TerminalRun run;
  pc::Machine machine;
  {
    TerminalHost host(Tty::adopt(terminal.device()), TerminalHost::KeySource::terminal);
    machine.attach(&host);
    run.status = common::run_program(machine, [&] { program(run.codes); });
    machine.attach(nullptr);
    run.ending_signal = host.ending_signal();
    const bool normal = run.ending_signal == 0 && run.status != pc::break_status;
    host.leave(normal ? &machine : nullptr);
  }
  termios after{};
  ::tcgetattr(terminal.device(), &after);
  run.modes_restored = same_modes(after, terminal.modes_found());
  run.output = terminal.received();
  return run;
}

constexpr common::ScreenText credit = "Thanks for \x1b[5mwatching\x1b[0m\a\r\n$";

// Menu-like: a text mode screen with the cursor hidden, keys until Escape, a credit text, exit.
void keys_until_escape(std::vector<std::uint8_t>& codes) {
  common::set_video_mode(pc::mode_text);
  common::hide_cursor();
  for (;;) {
    const std::uint8_t code = common::wait_key();
    codes.push_back(code);
    if (code == 0x1B) break;
  }
  common::set_video_mode(pc::mode_text);
  common::print_text(credit);
  common::exit_program();
}

// What the terminal shows after all the bytes, its alternate screen left.
std::string final_rows(const std::string& output, int rows) {
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, output.data(), output.size());
  std::string text;
  for (int r = 0; r < rows; ++r) {
    char line[256] = {};
    const std::size_t n = vterm_screen_get_text(screen, line, sizeof line - 1, VTermRect{r, r + 1, 0, 80});
    text.append(line, n);
    text += '\n';
  }
  vterm_free(vt);
  return text;
}

TEST(TerminalHost, KeysReachTheProgramAndANormalExitLeavesTheFinalScreen) {
  const TerminalRun run = run_on_terminal({{"\x1b[B", "\r", "\x1bOP", "\x1b"}, false, {}}, keys_until_escape);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.codes, (std::vector<std::uint8_t>{0x00, 0x50, 0x0D, 0x00, 0x3B, 0x1B}));
  EXPECT_TRUE(run.modes_restored);
  const auto left = run.output.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_NE(run.output.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(run.output.rfind("\x1b[?25h"), std::string::npos)
      << "the cursor hidden by the program comes back";
  EXPECT_NE(run.output.find("\x1b[0;5;", left), std::string::npos) << "blinking text blinks after the exit";
  EXPECT_NE(run.output.rfind('\a', left), std::string::npos) << "BEL rings the terminal's bell";
  EXPECT_EQ(final_rows(run.output, 2), "Thanks for watching\n\n") << "the prompt goes on the cursor's row";
}

TEST(TerminalHost, BreakKeyEndsTheRunAndTheTerminalComesBack) {
  for (const char* break_key : {"\x03", "\x1b[99;5u"}) {
    const bool protocol = break_key[1] != '\0';
    SCOPED_TRACE(protocol ? "kitty protocol" : "Ctrl-C byte");
    const TerminalRun run = run_on_terminal({{break_key}, protocol, {}}, keys_until_escape);
    EXPECT_EQ(run.status, pc::break_status);
    EXPECT_TRUE(run.codes.empty());
    EXPECT_TRUE(run.modes_restored);
    EXPECT_TRUE(run.output.ends_with("\x1b[?25h\x1b[?1049l")) << "no final screen after a break";
    if (protocol) {
      EXPECT_NE(run.output.find("\x1b[>1u"), std::string::npos);
      EXPECT_NE(run.output.rfind("\x1b[<u"), std::string::npos) << "the keyboard protocol is popped";
    }
  }
}

TEST(TerminalHost, SigtermEndsTheRunRestoredAndIsHandedBack) {
  const TerminalRun run =
      run_on_terminal({{}, false, [](FakeTerminal&) { ::kill(::getpid(), SIGTERM); }}, keys_until_escape);
  EXPECT_EQ(run.ending_signal, SIGTERM);
  EXPECT_EQ(run.status, 128 + SIGTERM);
  EXPECT_TRUE(run.modes_restored);
  EXPECT_TRUE(run.output.ends_with("\x1b[?1049l"));
}

TEST(TerminalHost, ResizeRedrawsAtOnce) {
  const TerminalRun run = run_on_terminal({{},
                                           false,
                                           [](FakeTerminal& t) {
                                             t.resize(60, 20);
                                             ::kill(::getpid(), SIGWINCH);
                                             std::this_thread::sleep_for(100ms);
                                             ::kill(::getpid(), SIGTERM);
                                           }},
                                          keys_until_escape);
  EXPECT_EQ(run.ending_signal, SIGTERM);
  const auto notice = run.output.find("80x25");
  EXPECT_NE(notice, std::string::npos) << "the small terminal is told the size needed";
  EXPECT_NE(run.output.rfind("\x1b[2J", notice), std::string::npos) << "a resize repaints all";
}

}  // namespace
