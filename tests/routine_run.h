// Runs a single routine of the converter on its own thread against a
// Session's state and console, for tests of one screen or one step that need
// to see what the routine leaves behind (cursor, variables, open files).
#pragma once

#include <exception>
#include <functional>
#include <thread>

#include "tests/session.h"

namespace dai::test {

class RoutineRun {
 public:
  // The session must not be started; the routine starts at once.
  RoutineRun(Session& s, std::function<void(State&)> routine) : session_(s) {
    thread_ = std::thread([this, routine = std::move(routine)] {
      try {
        routine(session_.state);
      } catch (const RunAborted&) {
      } catch (...) {
        error_ = std::current_exception();
      }
      session_.console.MarkFinished();
    });
    session_.Idle();
  }
  ~RoutineRun() {
    session_.console.Abort();
    thread_.join();
  }
  // True once the routine has returned or failed.
  bool Done() { return session_.console.Finished(); }
  // What the routine threw (a PlatformError), or null.
  std::exception_ptr error() const { return error_; }

 private:
  Session& session_;
  std::thread thread_;
  std::exception_ptr error_;
};

}  // namespace dai::test
