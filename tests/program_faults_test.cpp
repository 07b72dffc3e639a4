// The programs as processes, meeting faults around their standard streams and their terminal: each test
// names the fault it guards against.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Finished {
  int wait_status = 0;
  std::string terminal;  // what reached the terminal, when there was one
  std::string errors;    // standard error
};

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

enum class Out { closed_pipe, full_device };

// Runs the intro with standard output `out` and standard error to a file: headless, its keys from a
// file; or on a pseudo-terminal that answers its queries and types two keys, with the environment
// `term` for TERM.
Finished run_intro(Out out, bool on_terminal, const char* term = "xterm-256color") {
  const fs::path dir = fs::temp_directory_path() / ("program_faults_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  { std::ofstream(dir / "keys", std::ios::binary) << "  "; }
  int pipe_fds[2] = {-1, -1};
  if (out == Out::closed_pipe) {
    EXPECT_EQ(::pipe(pipe_fds), 0);
    ::close(pipe_fds[0]);  // nobody will ever read it
  }
  const auto child = [&] {
    const int to = out == Out::closed_pipe ? pipe_fds[1] : ::open("/dev/full", O_WRONLY);
    ::dup2(to, STDOUT_FILENO);
    const int err = ::open((dir / "errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, STDERR_FILENO);
    if (!on_terminal) {
      const int keys = ::open((dir / "keys").c_str(), O_RDONLY);
      ::dup2(keys, STDIN_FILENO);
      ::setenv("ARTPACK_DISPLAY", "none", 1);
    } else {
      ::setenv("TERM", term, 1);
      ::unsetenv("ARTPACK_DISPLAY");
    }
    ::unsetenv("COLORTERM");
    ::unsetenv("TMUX");
    ::unsetenv("STY");
    ::execl(PRESENTER_INTRO, "intro", static_cast<char*>(nullptr));
    ::_exit(127);
  };

  Finished f;
  pid_t pid = -1;
  int master = -1;
  if (on_terminal) {
    winsize ws{25, 80, 0, 0};
    pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) child();
  } else {
    pid = ::fork();
    if (pid == 0) {
      ::setsid();  // no controlling terminal
      child();
    }
  }
  if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);

  const auto give_up = std::chrono::steady_clock::now() + 20s;
  bool answered = false;
  for (;;) {
    if (::waitpid(pid, &f.wait_status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > give_up) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &f.wait_status, 0);
      ADD_FAILURE() << "the program did not end";
      break;
    }
    if (master < 0) {
      ::poll(nullptr, 0, 10);
      continue;
    }
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0) f.terminal.append(buffer, static_cast<std::size_t>(n));
    }
    if (!answered && f.terminal.find("\x1b[c") != std::string::npos) {
      answered = true;
      const std::string reply = "\x1b[?62;22c";
      [[maybe_unused]] const ssize_t w = ::write(master, reply.data(), reply.size());
      ::poll(nullptr, 0, 200);
      [[maybe_unused]] const ssize_t k = ::write(master, "  ", 2);
    }
  }
  if (master >= 0) {
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(master, buffer, sizeof buffer)) > 0;) {
      f.terminal.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
  }
  f.errors = file_text(dir / "errors");
  fs::remove_all(dir);
  return f;
}

// A closed pipe on standard output was ignored after a terminal run (status 0), and any other failed
// write (a full disk) after either: the convention is to end as SIGPIPE would, or to say what failed.
TEST(ProgramFaults, AFailedWriteOfTheTextsEndsTheProgramAsCommandLineProgramsDo) {
  struct Case {
    const char* what;
    Out out;
    bool on_terminal;
  };
  const Case cases[] = {
      {"headless, a closed pipe", Out::closed_pipe, false},
      {"headless, a full device", Out::full_device, false},
      {"on a terminal, a closed pipe", Out::closed_pipe, true},
      {"on a terminal, a full device", Out::full_device, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Finished f = run_intro(k.out, k.on_terminal);
    if (k.out == Out::closed_pipe) {
      ASSERT_TRUE(WIFSIGNALED(f.wait_status)) << "status " << WEXITSTATUS(f.wait_status);
      EXPECT_EQ(WTERMSIG(f.wait_status), SIGPIPE);
      EXPECT_EQ(f.errors, "");
    } else {
      ASSERT_TRUE(WIFEXITED(f.wait_status));
      EXPECT_EQ(WEXITSTATUS(f.wait_status), 1);
      EXPECT_EQ(f.errors, "intro: standard output: No space left on device\n");
    }
    if (k.on_terminal) {
      EXPECT_TRUE(f.terminal.ends_with("\x1b[?1049l")) << "the terminal is given back first";
    }
  }
}

// With TERM=dumb the programs sent the alternate screen, cursor moves and colours all the same.
TEST(ProgramFaults, ATerminalThatCannotShowTheScreenIsLeftUntouched) {
  const Finished f = run_intro(Out::full_device, true, "dumb");
  ASSERT_TRUE(WIFEXITED(f.wait_status));
  EXPECT_EQ(WEXITSTATUS(f.wait_status), 1);
  EXPECT_EQ(f.terminal, "");
  EXPECT_EQ(
      f.errors,
      "intro: this terminal (TERM=dumb) cannot show the screen; run it in one that can, or choose another "
      "display with ARTPACK_DISPLAY=window or ARTPACK_DISPLAY=none\n");
}

// A display server that cannot be reached gave two lines, the display library's own first.
TEST(ProgramFaults, AWindowThatCannotBeHadIsOneLine) {
  const fs::path errors = fs::temp_directory_path() / ("window_refused_" + std::to_string(::getpid()));
  const std::string command = std::string("env -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=nowhere ") +
                              "ARTPACK_DISPLAY=window '" + PRESENTER_VIEWER +
                              "' < /dev/null > /dev/null 2> '" + errors.string() + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string said = file_text(errors);
  EXPECT_TRUE(said.starts_with("viewer: cannot open a window: ")) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  fs::remove(errors);
}

}  // namespace
