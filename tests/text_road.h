// Helpers for the tests of the Windows-text branch: the keys that lead from
// the title screen to a stage (and the byte strings of tests/bytes.h).
#pragma once

#include <string>

#include "tests/bytes.h"
#include "tests/session.h"

namespace dai::test {

// Title, screen 1 "1", screen 11a `kind` ("1" BASIC LIST, "2" listing):
// the converter then waits on screen 11b.
inline void ToStageMenu(Session& s, const char* kind = "1") {
  s.Start();
  s.Type(std::string("x1") + kind);
}

// Screen 11b `stage`, then the two names on screen 9; the converter then
// waits at the stage's last key wait.
inline void RunStage(Session& s, const char* stage, const std::string& source, const std::string& destination) {
  s.Type(stage);
  s.Type(source + "\r");
  s.Type(destination + "\r");
}

}  // namespace dai::test
