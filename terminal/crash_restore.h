// The terminal given back when the process dies of a fault while the screen
// is up. Nothing of ncurses can run then: the handler only sets back the
// modes saved before the screen started and writes bytes prepared while it
// was up, then lets the signal take its course.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <iterator>
#include <string_view>

namespace dai {

// The signals of a fault: they come on the faulting thread and end the
// process there, so they cannot wait for the front end's loop.
inline constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// While it lives, a fault signal sets `fd`'s modes to `modes` and writes
// `leave` to it (cut at kMaxLeave bytes), then kills the process by its
// default action, so that the exit status and a core dump are the signal's
// own. Fault signals the process ignores are left alone. One at a time.
class CrashRestore {
 public:
  static constexpr size_t kMaxLeave = 256;

  CrashRestore(int fd, const termios& modes, std::string_view leave);
  ~CrashRestore();
  CrashRestore(const CrashRestore&) = delete;
  CrashRestore& operator=(const CrashRestore&) = delete;

 private:
  struct sigaction previous_[std::size(kFaultSignals)] {};
};

}  // namespace dai
