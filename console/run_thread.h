// How a front end runs the converter and ends it: the converter on a thread
// of its own, the signals that end the run read from a descriptor rather
// than taken by their default action (which would leave the terminal raw
// and the files unwritten), and an end that waits a bounded time for the
// converter to unwind and close its files.
#pragma once

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>

#include "console/console.h"

namespace dai {

// The signals that end the run, each with the exit code 128 + its number:
// every signal whose default action ends the process and that can be taken
// from a descriptor, so that none of them leaves the terminal raw. The
// real-time signals SIGRTMIN to SIGRTMAX end it too; their numbers are only
// known at run time. SIGXFSZ is not among them: a file-size limit is a failed
// write. The faults (SIGSEGV and its kind) come from the faulting thread
// itself and cannot wait in a descriptor.
inline constexpr int kEndSignals[] = {SIGINT,  SIGTERM, SIGHUP,   SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,
                                      SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL, SIGSTKFLT, SIGPWR};

// How long the end of the run waits for the converter to unwind; past it the
// converter is stuck in a system call, and the front end exits without it.
inline constexpr std::chrono::milliseconds kEndGrace{800};

// While it lives, the end signals and `extra` are blocked on the thread that
// made it and on every thread started from there on, and come from fd().
// Make it before any other thread is started. End signals the process ignores
// are left out and stay ignored (a run that ignores SIGHUP keeps running
// when it comes; in the terminal it still ends when the terminal hangs up or
// fails). The SIGPIPE of a write by the converter stays pending on the
// converter's thread, which never reads the descriptor: the write fails with
// EPIPE and the run goes on.
class SignalInbox {
 public:
  explicit SignalInbox(std::initializer_list<int> extra = {});
  ~SignalInbox();
  SignalInbox(const SignalInbox&) = delete;
  SignalInbox& operator=(const SignalInbox&) = delete;

  int fd() const { return fd_; }
  // The number of the oldest signal that has come, or 0.
  int Take();

 private:
  sigset_t signals_{};
  sigset_t oldMask_{};
  int fd_ = -1;
};

// The converter on a thread of its own. `finished` is called on that thread
// once the converter has returned or thrown.
class ConverterThread {
 public:
  ConverterThread(const std::function<void()>& converter, std::function<void()> finished);
  // Joins; end the run first.
  ~ConverterThread();
  ConverterThread(const ConverterThread&) = delete;
  ConverterThread& operator=(const ConverterThread&) = delete;

  bool Done();
  // Waits up to `timeout` for the converter to return and joins it then.
  // False when it has not returned: the thread is left running.
  bool Join(std::chrono::milliseconds timeout);
  // Rethrows what the converter threw, unless it was the end of the run.
  void RethrowFailure() const;

 private:
  std::mutex mutex_;
  std::condition_variable doneChanged_;
  bool done_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

// Ends the run through the console: the converter unwinds at its next
// console operation and closes its files. True when it has come back within
// kEndGrace and is joined; false when it is stuck, and the caller should
// give back what it holds (the terminal) and exit at once with ExitNow.
bool EndConverter(Console& console, ConverterThread& converter);

// Leaves the process at once, with a converter thread that cannot be joined.
[[noreturn]] void ExitNow(int code);

}  // namespace dai
