/*
 * Each case forks a child that arms CrashRestore on a new pseudo-terminal, switches it to raw mode
 * and dies by a signal. The parent holds both ends open, so after the death it can read the exit
 * status, the modes left on the slave and the bytes that reached the master.
 */
#include "terminal/crash_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dai {
namespace {

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// How the child dies: a write to a protected page, abort(), or the signal sent to itself.
enum class Fault { kMemory, kAbort, kKill };

TEST(CrashRestore, AFaultWhileArmedGivesTheTerminalBackAndStillKillsByTheSignal) {
  struct Case {
    int sig;
    Fault fault;
    bool disarmed;  // the screen has gone before the fault
  };
  const Case cases[] = {
      {SIGSEGV, Fault::kMemory, false}, {SIGABRT, Fault::kAbort, false}, {SIGBUS, Fault::kKill, false},
      {SIGFPE, Fault::kKill, false},    {SIGILL, Fault::kKill, false},   {SIGSYS, Fault::kKill, false},
      {SIGTRAP, Fault::kKill, false},   {SIGSEGV, Fault::kKill, true},
  };
  // 18 bytes, under kMaxLeave, so they must arrive uncut; with no newline among them, output
  // processing leaves them as they are.
  const std::string leave = "\x1b[0m\x1b[?25h\x1b[?1049l";
  for (const Case& c : cases) {
    SCOPED_TRACE("signal " + std::to_string(c.sig) + (c.disarmed ? " disarmed" : ""));
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    termios raw = before;
    ::cfmakeraw(&raw);

    const pid_t pid = ::fork();
    if (pid == 0) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      // An ignored signal stays ignored across fork, and CrashRestore would then install no
      // handler for it.
      std::signal(c.sig, SIG_DFL);
      {
        // The inner scope matters: in the disarmed case the destructor puts the default action
        // back before the kill below it.
        CrashRestore armed(slave, before, leave);
        ::tcsetattr(slave, TCSANOW, &raw);  // as ncurses leaves it
        if (!c.disarmed) {
          switch (c.fault) {
            case Fault::kMemory: {
              void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
              *static_cast<volatile char*>(page) = 1;
              break;
            }
            case Fault::kAbort:
              std::abort();
            case Fault::kKill:
              ::kill(::getpid(), c.sig);
              break;
          }
          ::_exit(90);  // survived the fault
        }
      }
      ::kill(::getpid(), c.sig);
      ::_exit(91);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Exit code 90 means the child outlived a fault while armed, 91 one after disarming.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.sig);

    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    std::string written;
    pollfd fd{master, POLLIN, 0};
    // The child is already reaped, so a zero timeout is enough: the loop ends once the master is
    // drained.
    while (::poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN)) {
      char buffer[256];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      written.append(buffer, static_cast<size_t>(n));
    }
    if (c.disarmed) {
      EXPECT_TRUE(SameModes(after, raw)) << "restored once the screen had gone";
      EXPECT_EQ(written, "");
    } else {
      EXPECT_TRUE(SameModes(after, before)) << "modes not restored";
      EXPECT_EQ(written, leave);
    }
    ::close(slave);
    ::close(master);
  }
}

}  // namespace
}  // namespace dai
