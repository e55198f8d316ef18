// Helpers for the tests of the Windows-text branch: byte strings written as
// hexadecimal, and the keys that lead from the title screen to a stage.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "tests/session.h"

namespace dai::test {

// "41 0D 0A" -> the three bytes; blanks between the pairs are optional.
inline std::string FromHex(std::string_view hex) {
  std::string out;
  int high = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  return out;
}

inline std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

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

// The first offset where two byte strings differ, as text for a failure
// message; "equal" when they do not.
inline std::string FirstDifference(const std::string& got, const std::string& want) {
  const size_t n = std::min(got.size(), want.size());
  for (size_t i = 0; i < n; ++i) {
    if (got[i] != want[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "offset 0x%zX: got %02X, want %02X", i, static_cast<uint8_t>(got[i]),
                    static_cast<uint8_t>(want[i]));
      return text;
    }
  }
  if (got.size() != want.size()) return "length " + std::to_string(got.size()) + ", want " + std::to_string(want.size());
  return "equal";
}

}  // namespace dai::test
