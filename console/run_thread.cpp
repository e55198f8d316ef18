#include "console/run_thread.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "console/platform_error.h"

namespace dai {

namespace {

// A blocked signal waits for the descriptor even when it is ignored; an
// ignored one is therefore never blocked.
void AddUnlessIgnored(sigset_t& set, int sig) {
  struct sigaction current {};
  if (::sigaction(sig, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) {
    return;
  }
  sigaddset(&set, sig);
}

}  // namespace

SignalInbox::SignalInbox(std::initializer_list<int> extra) {
  sigemptyset(&signals_);
  for (int sig : kEndSignals) AddUnlessIgnored(signals_, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) AddUnlessIgnored(signals_, sig);
  // What the front end asks for besides (a resize) it needs whatever the
  // disposition it inherited.
  for (int sig : extra) sigaddset(&signals_, sig);
  if (const int error = pthread_sigmask(SIG_BLOCK, &signals_, &oldMask_); error != 0) {
    throw std::system_error(error, std::generic_category(), "pthread_sigmask");
  }
  fd_ = ::signalfd(-1, &signals_, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd_ < 0) {
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    throw std::system_error(error, std::generic_category(), "signalfd");
  }
}

SignalInbox::~SignalInbox() {
  // Signals that came at the very end are taken here rather than by the
  // handlers a library left behind once they are unblocked.
  while (Take() != 0) {
  }
  ::close(fd_);
  pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

int SignalInbox::Take() {
  signalfd_siginfo info;
  for (;;) {
    const ssize_t n = ::read(fd_, &info, sizeof info);
    if (n == static_cast<ssize_t>(sizeof info)) return static_cast<int>(info.ssi_signo);
    if (n < 0 && errno == EINTR) continue;
    // With no signal pending the non-blocking read fails with EAGAIN, and this 0 ends the
    // destructor's loop.
    return 0;
  }
}

ConverterThread::ConverterThread(const std::function<void()>& converter, std::function<void()> finished) {
  thread_ = std::thread([this, converter, finished = std::move(finished)] {
    std::exception_ptr failure;
    try {
      converter();
    } catch (const RunAborted&) {
      // Ended from the front end: nothing went wrong.
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      failure_ = failure;
      done_ = true;
    }
    doneChanged_.notify_all();
    // Called with the mutex released, so it may call Done() without deadlock.
    if (finished) finished();
  });
}

ConverterThread::~ConverterThread() {
  if (thread_.joinable()) thread_.join();
}

bool ConverterThread::Done() {
  std::lock_guard lock(mutex_);
  return done_;
}

bool ConverterThread::Join(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    // The predicate is tested before waiting, so a converter that finished earlier is not missed.
    if (!doneChanged_.wait_for(lock, timeout, [this] { return done_; })) return false;
  }
  if (thread_.joinable()) thread_.join();
  return true;
}

void ConverterThread::RethrowFailure() const {
  if (failure_) std::rethrow_exception(failure_);
}

bool EndConverter(Console& console, ConverterThread& converter) {
  console.Abort();
  return converter.Join(kEndGrace);
}

void ExitNow(int code) {
  // _exit does not flush stdio buffers, so they are written out first.
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace dai
