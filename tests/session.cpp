/*
 * Drives the converter from the test's thread while it runs on a second one. Key and Type queue
 * input, then Idle blocks until the converter waits for a key again, so a page read afterwards
 * shows a settled screen.
 */
#include "tests/session.h"

#include <gtest/gtest.h>

#include "app/run_frame.h"
#include "tests/autopilot.h"

namespace dai::test {

Session::Session() : files(folder.fd()), state(console, files) {}

Session::~Session() {
  if (thread_.joinable()) {
    // Abort comes before join: a converter still waiting for a key would otherwise keep join from
    // returning.
    console.Abort();
    thread_.join();
  }
}

void Session::Start() {
  thread_ = std::thread([this] { RunConverter(state); });
  Idle();
}

void Session::Idle() { ASSERT_TRUE(console.WaitIdle()) << "the converter did not come back to a key wait"; }

void Session::Key(const Bytes& key) {
  while (!console.PushKey(key)) std::this_thread::yield();
  Idle();
}

void Session::Type(std::string_view utf8) {
  for (char b : Utf8ToCp437(utf8)) {
    while (!console.PushKey(Bytes(1, b))) std::this_thread::yield();
  }
  Idle();
}

std::string Session::Row(int r) { return Cp437ToUtf8(PageRow(page(), r)); }

std::string Session::CellColours(int r, int c) {
  const Cell cell = page().at(r, c);
  return std::to_string(cell.fg) + "/" + std::to_string(cell.bg);
}

std::string Session::Colours(int r) {
  const Page p = page();
  std::string out;
  int first = 1;
  // Runs one column past the row so that the last run is closed too: with a change at column 42
  // the result is "10/2:1-41 15/2:42-80".
  for (int c = 2; c <= kColumns + 1; ++c) {
    if (c <= kColumns && p.at(r, c).fg == p.at(r, first).fg && p.at(r, c).bg == p.at(r, first).bg) continue;
    const std::string colours = std::to_string(p.at(r, first).fg) + "/" + std::to_string(p.at(r, first).bg);
    if (first == 1 && c == kColumns + 1) return colours;
    if (!out.empty()) out += ' ';
    out += colours + ":" + std::to_string(first) + "-" + std::to_string(c - 1);
    first = c;
  }
  return out;
}

}  // namespace dai::test
