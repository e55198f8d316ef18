// The headless front end of the tests: runs the whole converter on its thread
// in a temporary folder, types keys, and reads the page and the files.
#pragma once

#include <string>
#include <string_view>
#include <thread>

#include "app/state.h"
#include "tests/temp_folder.h"

namespace dai::test {

class Session {
 public:
  Session();  // the converter is not started yet: set up files first
  ~Session();

  // Starts RunConverter on its thread and waits for its first key wait.
  void Start();
  // Types UTF-8 text, one key per character ("\r" is Enter), waiting for room
  // in the key queue, then waits until the converter is idle again.
  void Type(std::string_view utf8);
  // One key as the console queues it: one byte, or 0 and a scan code.
  void Key(const Bytes& key);
  void Extended(int scanCode) { Key(Bytes{'\0', static_cast<char>(scanCode)}); }
  void Idle();

  // Row r (1-25) as UTF-8, trailing blanks removed.
  std::string Row(int r);
  // The colours of row r as runs "fg/bg:first-last", blank for one run
  // "fg/bg" covering the whole row.
  std::string Colours(int r);
  // fg/bg of one cell.
  std::string CellColours(int r, int c);
  Page page() { return console.Snapshot(); }
  bool Finished() { return console.Finished(); }

  TempFolder folder;
  Console console;
  FileTable files;
  State state;

 private:
  std::thread thread_;
};

}  // namespace dai::test
