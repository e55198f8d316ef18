#include "console/run_thread.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>

namespace dai {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(RunThread, EndSignalsComeFromTheDescriptorNotByTheirDefaultAction) {
  // Every signal whose default action ends the process, and an extra one.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU,
                  SIGPOLL, SIGSTKFLT, SIGPWR, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX, SIGWINCH}) {
    // As a run from a terminal has them, whatever the test was started from.
    struct sigaction plain {}, old {};
    plain.sa_handler = SIG_DFL;
    sigaction(sig, &plain, &old);
    {
      SignalInbox inbox({SIGWINCH});
      ASSERT_EQ(::kill(::getpid(), sig), 0);
      pollfd fd{inbox.fd(), POLLIN, 0};
      ASSERT_EQ(::poll(&fd, 1, 1000), 1) << sig;
      EXPECT_EQ(inbox.Take(), sig);
      EXPECT_EQ(inbox.Take(), 0) << sig;
      // Taken by the inbox as the run ends, not by the default action once
      // unblocked.
      ASSERT_EQ(::kill(::getpid(), sig), 0);
    }
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, sig)) << sig << " stays blocked";
    sigaction(sig, &old, nullptr);
  }
}

TEST(RunThread, IgnoredSignalsAreLeftIgnored) {
  // A run started under nohup or `trap '' INT HUP`.
  for (int sig : {SIGHUP, SIGINT, SIGPIPE, SIGRTMIN}) {
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(sig, &ignore, &old);
    {
      SignalInbox inbox;
      ASSERT_EQ(::kill(::getpid(), sig), 0);
      pollfd fd{inbox.fd(), POLLIN, 0};
      EXPECT_EQ(::poll(&fd, 1, 50), 0) << sig << " reached the inbox";
      EXPECT_EQ(inbox.Take(), 0) << sig;
    }
    sigset_t mask, pending;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, sig)) << sig << " was blocked";
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, sig)) << sig << " was kept pending";
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << sig;
    sigaction(sig, &old, nullptr);
  }
}

TEST(RunThread, AWriteToAClosedPipeOnTheConvertersThreadFailsAndTheRunGoesOn) {
  struct sigaction plain {}, old {};
  plain.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &plain, &old);
  {
    SignalInbox inbox;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::close(pipeFds[0]);
    int error = 0;
    std::thread([&] {
      if (::write(pipeFds[1], "x", 1) < 0) error = errno;
    }).join();
    ::close(pipeFds[1]);
    EXPECT_EQ(error, EPIPE);
    EXPECT_EQ(inbox.Take(), 0);
  }
  sigaction(SIGPIPE, &old, nullptr);
}

TEST(RunThread, TheEndWaitsForTheConverterToUnwindButNotForOneStuckInASystemCall) {
  {
    // At a key wait: it unwinds at once and has finished when the end returns.
    Console con;
    std::atomic<bool> finished{false};
    ConverterThread converter([&con] { con.WaitKey(); }, [&finished] { finished = true; });
    ASSERT_TRUE(con.WaitIdle());
    const auto start = Clock::now();
    EXPECT_TRUE(EndConverter(con, converter));
    EXPECT_LT(Clock::now() - start, 200ms);
    EXPECT_TRUE(finished);
    EXPECT_NO_THROW(converter.RethrowFailure());
  }
  {
    // In a read that nothing answers: the end gives up after kEndGrace; the
    // converter unwinds at its next console operation once the read returns.
    Console con;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::atomic<bool> printedAfter{false};
    ConverterThread converter(
        [&] {
          char byte;
          (void)!::read(pipeFds[0], &byte, 1);
          con.Print("x");
          printedAfter = true;
        },
        {});
    const auto start = Clock::now();
    EXPECT_FALSE(EndConverter(con, converter));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, kEndGrace);
    EXPECT_LT(waited, kEndGrace + 200ms);
    ASSERT_EQ(::write(pipeFds[1], "!", 1), 1);
    EXPECT_TRUE(converter.Join(1s));
    EXPECT_FALSE(printedAfter);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
  }
  {
    // What the converter throws besides the end of the run reaches the front end.
    Console con;
    ConverterThread converter([] { throw std::runtime_error("broken"); }, {});
    EXPECT_TRUE(EndConverter(con, converter));
    EXPECT_THROW(converter.RethrowFailure(), std::runtime_error);
  }
}

}  // namespace
}  // namespace dai
