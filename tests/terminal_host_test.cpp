// The terminal host on a pseudo-terminal: a small program runs on it while the test plays the
// terminal at the far end (answering the start-up queries, typing keys, reading every byte). Keys
// must reach the program, each way out must give the terminal back as it was found, and what the
// terminal is left showing must be the final text screen, with or without an alternate screen. The
// environment the host sees is the test's: what it asks and the colours it chooses follow it.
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
#include "hosts/terminal/host.h"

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
    std::string answers = {};  // sent before the device attributes, as the answers to other queries
    unsigned short columns = 80;
    unsigned short rows = 25;
  };

  explicit FakeTerminal(Script script) : script_(std::move(script)), act_done_(!script_.act) {
    winsize ws{script_.rows, script_.columns, 0, 0};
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
  // Types at once, from any thread (a flood, a key at a chosen moment).
  void type(std::string_view s) { write(s); }
  // A terminal that stops taking output for a while (a stopped window, a hung connection).
  void stop_reading(bool stopped) { reading_stopped_ = stopped; }
  const termios& modes_found() const { return found_; }
  void resize(unsigned short columns, unsigned short rows) {
    winsize ws{rows, columns, 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // Everything the host wrote, once it is done (and the script's own act is over: a terminal that
  // stopped reading takes the rest when it comes back).
  std::string received() {
    const auto give_up = std::chrono::steady_clock::now() + 15s;  // an act the run ended too soon for
    while (!act_done_ && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(10ms);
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
      if (reading_stopped_) {
        std::this_thread::sleep_for(10ms);
      } else if (::poll(&p, 1, 10) > 0) {
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
          const std::lock_guard lock(mutex_);
          received_.append(buffer, static_cast<std::size_t>(n));
        }
      }
      bool asked = false;
      if (!answered) {
        const std::lock_guard lock(mutex_);
        asked = received_.find("\x1b[c") != std::string::npos;
      }
      const auto now = std::chrono::steady_clock::now();
      if (!answered && asked) {
        answered = true;
        if (script_.keyboard_protocol) write("\x1b[?0u");
        write(script_.answers);
        write("\x1b[?62;22c");
        next_key_at = now + 150ms;
      } else if (answered && typed < script_.keys.size() && now >= next_key_at) {
        write(script_.keys[typed++]);
        next_key_at = now + 80ms;
      } else if (answered && typed == script_.keys.size() && now >= next_key_at && script_.act) {
        auto act = std::move(script_.act);
        script_.act = nullptr;
        act(*this);
        act_done_ = true;
      }
    }
  }
  void write(std::string_view s) {
    while (!s.empty()) {
      const ssize_t n = ::write(master_, s.data(), s.size());
      if (n <= 0) return;
      s.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  Script script_;
  int master_ = -1;
  int slave_ = -1;
  termios found_{};
  std::thread reader_;
  std::atomic<bool> done_ = false;
  std::atomic<bool> reading_stopped_ = false;
  std::atomic<bool> act_done_ = false;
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
  hosts::terminal::Capabilities capabilities;
};

using Vars = std::vector<std::pair<const char*, const char*>>;

// Runs `program` on a terminal host over the fake terminal, reading keys until Escape, and leaves
// as run_main does.
TerminalRun run_on_terminal(FakeTerminal::Script script,
                            const std::function<void(std::vector<std::uint8_t>&)>& program,
                            const Vars& vars = {{"TERM", "xterm-256color"}}) {
  FakeTerminal terminal(std::move(script));
  TerminalRun run;
  pc::Machine machine;
  const auto env = [&vars](const char* name) -> const char* {
    for (const auto& [n, v] : vars) {
      if (std::string_view(n) == name) return v;
    }
    return nullptr;
  };
  {
    TerminalHost host(Tty::adopt(terminal.device()), TerminalHost::KeySource::terminal, env);
    run.capabilities = host.capabilities();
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

// A terminal that the shell has written to before the program starts, read back after all the
// program's bytes: its screen's rows, the rows scrolled up into its history and the cursor.
struct Shown {
  std::vector<std::string> history;
  std::string rows;  // the first rows asked for, each ended by a newline
  int cursor_row = 0;
};
Shown shown_after(std::string_view shell, const std::string& output, int rows, bool alternate_screen = true) {
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  Shown shown;
  VTermScreenCallbacks callbacks{};
  callbacks.sb_pushline = [](int columns, const VTermScreenCell* cells, void* user) {
    std::string line;
    for (int c = 0; c < columns && cells[c].chars[0] != 0; ++c) line += static_cast<char>(cells[c].chars[0]);
    static_cast<Shown*>(user)->history.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return 1;
  };
  vterm_screen_set_callbacks(screen, &callbacks, &shown);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, shell.data(), shell.size());
  std::string bytes = output;
  if (!alternate_screen) {
    // As GNU screen without its altscreen setting (and the Linux console): the mode is not there at
    // all, and asking for it does nothing, not even saving the cursor.
    for (const std::string_view mode : {"\x1b[?1049h", "\x1b[?1049l"}) {
      for (auto at = bytes.find(mode); at != std::string::npos; at = bytes.find(mode))
        bytes.erase(at, mode.size());
    }
  }
  vterm_input_write(vt, bytes.data(), bytes.size());
  for (int r = 0; r < rows; ++r) {
    char line[256] = {};
    const std::size_t n = vterm_screen_get_text(screen, line, sizeof line - 1, VTermRect{r, r + 1, 0, 80});
    shown.rows.append(line, n);
    shown.rows += '\n';
  }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
  shown.cursor_row = cursor.row;
  vterm_free(vt);
  return shown;
}

std::string final_rows(const std::string& output, int rows) {
  return shown_after("", output, rows).rows;
}

std::size_t count(const std::string& s, std::string_view what) {
  std::size_t n = 0;
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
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
  EXPECT_NE(run.output.find("\x1b[0;5m", left), std::string::npos) << "blinking text blinks after the exit";
  EXPECT_EQ(count(run.output, "\x1b[?2026l"), count(run.output, "\x1b[?2026h"))
      << "each synchronized update is ended once, by its own frame";
  EXPECT_NE(run.output.rfind('\a', left), std::string::npos) << "BEL rings the terminal's bell";
  EXPECT_EQ(final_rows(run.output, 2), "Thanks for watching\n\n") << "the prompt goes on the cursor's row";
}

// A program that leaves at once: its credit on a fresh text screen.
void credit_and_exit(std::vector<std::uint8_t>&) {
  common::set_video_mode(pc::mode_text);
  common::print_text(credit);
  common::exit_program();
}

TEST(TerminalHost, ColourFormAndQueriesFollowTheTerminalInFront) {
  using hosts::terminal::ColourForm;
  const char* const sty = "4242.pts-3.host";
  const char* const tmux = "/tmp/tmux-0/default,77,0";
  const std::string kept = "\x1bP1$r0;48:2::1:2:3m\x1b\\";  // as xterm answers the SGR query
  struct Case {
    const char* name;
    Vars vars;
    std::string answers;
    ColourForm colours;
    bool probes;  // the kitty and sixel probes and the SGR query may be sent
  };
  const std::vector<Case> cases = {
      {"xterm-256color", {{"TERM", "xterm-256color"}}, "", ColourForm::indexed, true},
      {"xterm-256color that keeps 24-bit colour",
       {{"TERM", "xterm-256color"}},
       kept,
       ColourForm::direct,
       true},
      {"xterm with COLORTERM", {{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}, "", ColourForm::direct, true},
      {"xterm without COLORTERM", {{"TERM", "xterm"}}, "", ColourForm::ansi16, true},
      {"screen", {{"TERM", "screen"}, {"STY", sty}}, "", ColourForm::ansi16, false},
      {"screen-256color", {{"TERM", "screen-256color"}, {"STY", sty}}, "", ColourForm::indexed, false},
      {"inherited COLORTERM inside screen",
       {{"TERM", "screen"}, {"STY", sty}, {"COLORTERM", "truecolor"}, {"XTERM_VERSION", "XTerm(379)"}},
       kept,
       ColourForm::ansi16,
       false},
      {"tmux-256color",
       {{"TERM", "tmux-256color"}, {"TMUX", tmux}, {"TERM_PROGRAM", "tmux"}, {"COLORTERM", "truecolor"}},
       "",
       ColourForm::direct,
       false},
      {"screen-256color from tmux",
       {{"TERM", "screen-256color"}, {"TMUX", tmux}},
       "",
       ColourForm::direct,
       false},
      {"linux", {{"TERM", "linux"}}, "", ColourForm::ansi16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TerminalRun run = run_on_terminal({{}, false, {}, c.answers}, credit_and_exit, c.vars);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(static_cast<int>(run.capabilities.colours), static_cast<int>(c.colours));
    const std::string start = run.output.substr(0, run.output.find("\x1b[c") + 3);
    EXPECT_TRUE(start.ends_with("\x1b[c")) << "the device attributes are always asked for";
    EXPECT_EQ(start.find("\x1b_G") != std::string::npos, c.probes) << "the kitty graphics query";
    EXPECT_EQ(start.find("\x1b[?u") != std::string::npos, c.probes) << "the kitty keyboard query";
    EXPECT_EQ(start.find("\x1bP") != std::string::npos, c.probes) << "the SGR setting query";
    EXPECT_EQ(run.output.find("\x1b_", start.size()), std::string::npos) << "no APC string after the queries";
    EXPECT_TRUE(run.modes_restored);
  }
}

// A terminal's cells after `bytes`: whether each shows the terminal's own background or black, and
// whether the cursor is shown, where.
struct Cells {
  std::vector<std::string>
      rows;  // a cell a character: ' ' the terminal's own background, '#' black, '?' other
  bool cursor_visible = true;
  VTermPos cursor{};
};
Cells cells_after(std::string_view bytes, int rows, int columns) {
  VTerm* vt = vterm_new(rows, columns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  Cells cells;
  VTermScreenCallbacks callbacks{};
  callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Cells*>(user)->cursor_visible = value->boolean != 0;
    return 1;
  };
  vterm_screen_set_callbacks(screen, &callbacks, &cells);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, bytes.data(), bytes.size());
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < columns; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
      const bool own = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
      vterm_screen_convert_color_to_rgb(screen, &cell.bg);
      const bool black = cell.bg.rgb.red == 0 && cell.bg.rgb.green == 0 && cell.bg.rgb.blue == 0;
      line += own ? ' ' : black ? '#' : '?';
    }
    cells.rows.push_back(line);
  }
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &cells.cursor);
  vterm_free(vt);
  return cells;
}

// The advert's screens leave the PC's cursor on a black-on-black cell, where the VGA (which draws it
// in the cell's foreground colour) shows nothing: the terminal's cursor block showed there. And around
// the 80x25 screen a larger terminal showed its own background, a white frame on a light theme.
TEST(TerminalHost, TheCursorShowsWhereTheVGAsIsSeenAndTheBorderIsBlackUntilTheExit) {
  const auto cursor_on_black = [](std::vector<std::uint8_t>& codes) {
    common::set_video_mode(pc::mode_text);
    common::set_cursor_position(3, 5);
    common::write_char_attr('x', 0x00);  // black on black
    codes.push_back(common::wait_key());
    common::write_char_attr('y', 0x07);  // light grey on black
    codes.push_back(common::wait_key());
    common::exit_program();
  };
  FakeTerminal::Script script{{"a", "b"}, false, {}};
  script.columns = 100;
  script.rows = 30;
  const TerminalRun run =
      run_on_terminal(script, cursor_on_black, {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}});
  ASSERT_EQ(run.status, 0);
  const std::string& out = run.output;
  const auto second = out.find('y');
  ASSERT_NE(second, std::string::npos);
  const Cells first = cells_after(out.substr(0, out.rfind("\x1b[?2026h", second)), 30, 100);
  EXPECT_FALSE(first.cursor_visible) << "no cursor over black on black";
  // The screen centred: two rows above, three below, ten columns either side.
  EXPECT_EQ(first.rows[2].substr(0, 10), std::string(10, '#')) << "beside the screen";
  EXPECT_EQ(first.rows[2].substr(90), std::string(10, '#')) << "beside the screen";
  EXPECT_EQ(first.rows[0], std::string(100, '#')) << "above the screen";
  EXPECT_EQ(first.rows[29], std::string(100, '#')) << "under the screen";

  const auto leaving = out.rfind("\x1b[?1049l");
  ASSERT_NE(leaving, std::string::npos);
  const Cells then = cells_after(out.substr(0, out.rfind("\x1b[H\x1b[2J", leaving)), 30, 100);
  EXPECT_TRUE(then.cursor_visible) << "the cursor over light grey on black";
  EXPECT_EQ(then.cursor.row, 2 + 3);
  EXPECT_EQ(then.cursor.col, 10 + 5);
  const Cells left = cells_after(out.substr(0, leaving), 30, 100);
  for (int r = 0; r < 30; ++r)
    EXPECT_EQ(left.rows[static_cast<std::size_t>(r)], std::string(100, ' '))
        << "row " << r << ": the terminal's own background back";
}

constexpr std::string_view shell_lines = "user$ ls\r\nnotes.txt\r\nuser$ viewer\r\n";

TEST(TerminalHost, WithoutAnAlternateScreenTheShellLinesGoUpAndTheCreditShowsOnce) {
  const TerminalRun run = run_on_terminal({{"\x1b"}, false, {}}, keys_until_escape,
                                          {{"TERM", "screen"}, {"STY", "4242.pts-3.host"}});
  ASSERT_EQ(run.status, 0);
  const Shown shown = shown_after(shell_lines, run.output, 3, false);
  EXPECT_EQ(shown.history, (std::vector<std::string>{"user$ ls", "notes.txt", "user$ viewer"}))
      << "the shell's lines are scrolled up, not cleared away";
  EXPECT_EQ(shown.rows, "Thanks for watching\n\n\n") << "the credit once, on a clean screen";
  EXPECT_EQ(shown.cursor_row, 1) << "the prompt under it";

  // Where the alternate screen works after all (screen's altscreen on), all is as on any terminal.
  const Shown with = shown_after(shell_lines, run.output, 5, true);
  EXPECT_EQ(with.history, std::vector<std::string>{});
  EXPECT_EQ(with.rows, "user$ ls\nnotes.txt\nuser$ viewer\nThanks for watching\n\n");
  EXPECT_EQ(with.cursor_row, 4);
}

TEST(TerminalHost, WithAnAlternateScreenTheShellLinesStayAndTheCreditComesUnder) {
  const TerminalRun run = run_on_terminal({{"\x1b"}, false, {}}, keys_until_escape);
  ASSERT_EQ(run.status, 0);
  const Shown shown = shown_after(shell_lines, run.output, 5, true);
  EXPECT_EQ(shown.history, std::vector<std::string>{});
  EXPECT_EQ(shown.rows, "user$ ls\nnotes.txt\nuser$ viewer\nThanks for watching\n\n");
  EXPECT_EQ(shown.cursor_row, 4);
}

TEST(TerminalHost, BreakKeyEndsTheRunAndTheTerminalComesBack) {
  for (const char* break_key : {"\x03", "\x1b[99;5u"}) {
    const bool protocol = break_key[1] != '\0';
    SCOPED_TRACE(protocol ? "kitty protocol" : "Ctrl-C byte");
    const TerminalRun run = run_on_terminal({{break_key}, protocol, {}}, keys_until_escape);
    EXPECT_EQ(run.status, pc::break_status);
    EXPECT_TRUE(run.codes.empty());
    EXPECT_TRUE(run.modes_restored);
    EXPECT_TRUE(run.output.ends_with("\x1b[H\x1b[2J\x1b[?1049l")) << "no final screen after a break";
    EXPECT_NE(run.output.rfind("\x1b[?25h"), std::string::npos);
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

// --- faults a terminal can throw at the programs --------------------------------------------------

// A paste or an endless stream of keys was read to its end before anything else: memory grew with it
// and SIGTERM, Ctrl-C and Escape waited until it stopped.
TEST(TerminalHostFaults, AStreamOfKeysNeitherGrowsNorHoldsOffASignal) {
  std::atomic<bool> stop = false;
  std::atomic<bool> ran_out = false;  // the stream ran its whole course before the run ended
  std::thread flood;
  const TerminalRun run = run_on_terminal({{},
                                           false,
                                           [&](FakeTerminal& t) {
                                             flood = std::thread([&] {
                                               const std::string chunk(4096, 'a');
                                               const auto until = std::chrono::steady_clock::now() + 10s;
                                               while (!stop && std::chrono::steady_clock::now() < until) {
                                                 t.type(chunk);
                                               }
                                               ran_out = !stop;
                                             });
                                             std::this_thread::sleep_for(300ms);
                                             ::kill(::getpid(), SIGTERM);
                                           }},
                                          keys_until_escape);
  stop = true;
  flood.join();
  EXPECT_FALSE(ran_out) << "the run ended only once the stream stopped";
  EXPECT_EQ(run.ending_signal, SIGTERM);
  EXPECT_TRUE(run.modes_restored);
  EXPECT_FALSE(run.codes.empty());
  EXPECT_TRUE(std::all_of(run.codes.begin(), run.codes.end(), [](std::uint8_t c) { return c == 'a'; }));
}

// Overlong UTF-8 forms decoded as the control characters they spell: C0 83 was Ctrl-C and ended the
// program, C0 9B was Escape.
TEST(TerminalHostFaults, BytesThatAreNotUtf8AreNoKeys) {
  const TerminalRun run = run_on_terminal(
      {{"\xC0\x83", "\xE0\x80\x83", "\xC0\x9B", "\xED\xA0\x80", "x", "\x1b"}, false, {}}, keys_until_escape);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.codes, (std::vector<std::uint8_t>{'x', 0x1B}));
}

// rows * columns overflowed an int at 65535x65535, and 20000x20000 allocated gigabytes.
TEST(TerminalHostFaults, AnySizeTheKernelCanReportIsTaken) {
  for (const unsigned short size : {std::uint16_t{65535}, std::uint16_t{20000}}) {
    SCOPED_TRACE(size);
    const TerminalRun run = run_on_terminal({{},
                                             false,
                                             [size](FakeTerminal& t) {
                                               t.resize(size, size);
                                               ::kill(::getpid(), SIGWINCH);
                                               std::this_thread::sleep_for(200ms);
                                               t.type("x\x1b");
                                             }},
                                            keys_until_escape);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.codes, (std::vector<std::uint8_t>{'x', 0x1B}));
    EXPECT_NE(run.output.find("Thanks for"), std::string::npos);
  }
}

// A terminal that stopped reading around the exit and came back after three seconds was left on the
// alternate screen with the cursor hidden and no final screen: the way out was dropped with the frame.
TEST(TerminalHostFaults, ATerminalThatComesBackGetsItsScreenAndTheFinalText) {
  // After the key, a mode 0x13 screen of noise in a large terminal: a frame of symbols far larger than
  // the terminal's buffer, which is still being sent when the program ends.
  const auto noise = [](std::vector<std::uint8_t>& codes) {
    common::set_video_mode(pc::mode_text);
    common::hide_cursor();
    codes.push_back(common::wait_key());
    common::set_video_mode(pc::mode_graphics);
    common::Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>((i * 37) % 64);
    common::set_palette(palette);
    std::array<std::uint8_t, pc::frame_buffer_bytes> pixels{};
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    common::poke_block(pc::segment_graphics, 0, pixels);
    common::busy_wait(100'000);
    common::set_video_mode(pc::mode_text);
    common::print_text(credit);
    common::exit_program();
  };
  const TerminalRun run = run_on_terminal({{},
                                           false,
                                           [](FakeTerminal& t) {
                                             t.resize(240, 80);
                                             ::kill(::getpid(), SIGWINCH);
                                             std::this_thread::sleep_for(100ms);
                                             t.stop_reading(true);
                                             t.type("x");
                                             std::this_thread::sleep_for(3s);
                                             t.stop_reading(false);
                                           }},
                                          noise, {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.modes_restored);
  EXPECT_GT(run.output.size(), 11'000u)
      << "the output never filled the terminal's buffer: nothing was held up";
  const auto left = run.output.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << "the alternate screen was never left";
  EXPECT_NE(run.output.find("\x1b[?25h", left - std::min<std::size_t>(left, 64)), std::string::npos)
      << "the cursor was not shown again";
  EXPECT_NE(final_rows(run.output, 2).find("Thanks for watching"), std::string::npos);
}

}  // namespace
