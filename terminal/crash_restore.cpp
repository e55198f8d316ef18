#include "terminal/crash_restore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dai {

namespace {

// What the handler needs, filled before it is installed.
struct Restore {
  int fd = -1;
  termios modes{};
  char leave[CrashRestore::kMaxLeave]{};
  size_t length = 0;
};
Restore restore;

// Async-signal-safe calls only.
void RestoreAndDie(int sig) {
  ::tcsetattr(restore.fd, TCSANOW, &restore.modes);
  const char* next = restore.leave;
  size_t left = restore.length;
  while (left > 0) {
    const ssize_t n = ::write(restore.fd, next, left);
    if (n > 0) {
      next += n;
      left -= static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  // The handler was reset on entry and the signal is not held back inside
  // it: raised again, it takes its default action at once. A fault of the
  // processor would come again anyway on the return.
  ::raise(sig);
}

}  // namespace

CrashRestore::CrashRestore(int fd, const termios& modes, std::string_view leave) {
  restore.fd = fd;
  restore.modes = modes;
  restore.length = std::min(leave.size(), sizeof restore.leave);
  std::memcpy(restore.leave, leave.data(), restore.length);

  struct sigaction action {};
  action.sa_handler = RestoreAndDie;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kFaultSignals); ++i) {
    ::sigaction(kFaultSignals[i], nullptr, &previous_[i]);
    const bool ignored = !(previous_[i].sa_flags & SA_SIGINFO) && previous_[i].sa_handler == SIG_IGN;
    if (!ignored) ::sigaction(kFaultSignals[i], &action, nullptr);
  }
}

CrashRestore::~CrashRestore() {
  for (size_t i = 0; i < std::size(kFaultSignals); ++i) ::sigaction(kFaultSignals[i], &previous_[i], nullptr);
}

}  // namespace dai
