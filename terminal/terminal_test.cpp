#include "terminal/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace dai {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The terminal front end in a child process whose terminal is a new
// pseudo-terminal; the test holds the master side and a copy of the slave.
class PtyRun {
 public:
  // The converter shows "PRET" and then waits for a key or, when `stuck`,
  // blocks in a read that nothing answers.
  explicit PtyRun(bool stuck) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(::grantpt(master_), 0);
    EXPECT_EQ(::unlockpt(master_), 0);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(slave_, TIOCSWINSZ, &size);
    EXPECT_EQ(::tcgetattr(slave_, &before_), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) Child(stuck);
  }
  ~PtyRun() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }

  // Reads what the child draws until `text` has come.
  bool WaitFor(const std::string& text) {
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
      if (shown_.find(text) != std::string::npos) return true;
      Drain(100);
    }
    return false;
  }
  // Waits for the child to exit, reading what it draws meanwhile; false after
  // `limit`.
  bool WaitExit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        exited_ = true;
        return true;
      }
      Drain(10);
    }
    return false;
  }
  void CloseMaster() {
    ::close(master_);
    master_ = -1;
  }
  pid_t pid() const { return pid_; }
  int status() const { return status_; }
  // The terminal's modes are those it had before the run.
  bool ModesRestored() const {
    termios now{};
    if (::tcgetattr(slave_, &now) != 0) return false;
    return now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag && now.c_cflag == before_.c_cflag &&
           now.c_lflag == before_.c_lflag && std::memcmp(now.c_cc, before_.c_cc, sizeof now.c_cc) == 0;
  }

 private:
  [[noreturn]] void Child(bool stuck) {
    ::close(master_);
    ::setsid();
    ::ioctl(slave_, TIOCSCTTY, 0);
    for (int fd : {0, 1, 2}) ::dup2(slave_, fd);
    ::setenv("TERM", "xterm", 1);
    // As a run started from a shell has them, whatever the test was started from.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, SIG_DFL);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) ::_exit(99);
    Console console;
    const int code = RunTerminalFrontEnd(console, [&console, stuck, pipeFds] {
      console.Print("PRET");
      if (stuck) {
        char byte;
        (void)!::read(pipeFds[0], &byte, 1);
      }
      console.WaitKey();
    });
    ::_exit(code);
  }
  void Drain(int timeoutMs) {
    if (master_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
      return;
    }
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) return;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) shown_.append(buffer, static_cast<size_t>(n));
  }

  int master_ = -1;
  int slave_ = -1;
  termios before_{};
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
  std::string shown_;
};

void ExpectEndWithinASecond(bool stuck) {
  // Each end signal, and the terminal itself going away.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, 0}) {
    SCOPED_TRACE(sig == 0 ? std::string("terminal closed") : "signal " + std::to_string(sig));
    PtyRun run(stuck);
    ASSERT_TRUE(run.WaitFor("PRET"));
    const auto start = Clock::now();
    if (sig == 0) {
      run.CloseMaster();
    } else {
      ASSERT_EQ(::kill(run.pid(), sig), 0);
    }
    ASSERT_TRUE(run.WaitExit(3s)) << "still running";
    EXPECT_LT(Clock::now() - start, 1s);
    ASSERT_TRUE(WIFEXITED(run.status())) << "ended by signal " << WTERMSIG(run.status());
    EXPECT_EQ(WEXITSTATUS(run.status()), 128 + (sig == 0 ? SIGHUP : sig));
    if (sig != 0) {
      EXPECT_TRUE(run.ModesRestored());
    }
  }
}

TEST(TerminalFrontEnd, EndSignalsEndARunWaitingForAKeyAndGiveTheTerminalBack) { ExpectEndWithinASecond(false); }

TEST(TerminalFrontEnd, EndSignalsEndARunStuckInASystemCallAndGiveTheTerminalBack) { ExpectEndWithinASecond(true); }

}  // namespace
}  // namespace dai
