/*
 * Drives a converter run from the calling thread while the converter works on a second one. Each
 * time the console goes idle, the loop pushes one key: first the script's, then the repeated
 * answer. The page helpers turn cells into byte strings to search.
 */
#include "tests/autopilot.h"

#include <thread>

#include "app/run_frame.h"

namespace dai::test {

bool RunScripted(State& s, const std::vector<Bytes>& script, const Bytes& answer, int maxAnswers) {
  return RunScripted(s, script, answer, nullptr, maxAnswers);
}

bool RunScripted(State& s, const std::vector<Bytes>& script, const Bytes& answer,
                 const std::function<void(const Page&)>& onAnswer, int maxAnswers) {
  Console& con = s.console;
  std::thread converter([&s] { RunConverter(s); });
  size_t next = 0;
  int answers = 0;
  bool finished = false;
  for (;;) {
    con.WaitIdle(std::chrono::hours(1));
    if (con.Finished()) {
      finished = true;
      break;
    }
    if (next < script.size()) {
      con.PushKey(script[next++]);
    } else if (answers++ < maxAnswers) {
      // The snapshot is taken before the key is pushed, so the callback sees the page that the
      // answer replies to.
      if (onAnswer) onAnswer(con.Snapshot());
      con.PushKey(answer);
    } else {
      // With maxAnswers 2, two answers are pushed and the third wait ends here. The abort must
      // precede the join, which would otherwise wait on a converter still expecting a key.
      con.Abort();
      break;
    }
  }
  converter.join();
  return finished;
}

std::vector<Bytes> LineKeys(const Bytes& text) {
  std::vector<Bytes> keys;
  for (char b : text) keys.emplace_back(1, b);
  keys.emplace_back("\r");
  return keys;
}

Bytes PageRow(const Page& page, int r) {
  Bytes row;
  for (int c = 1; c <= kColumns; ++c) row += static_cast<char>(page.at(r, c).ch);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

bool PageShows(const Page& page, const Bytes& text) {
  for (int r = 1; r <= kRows; ++r) {
    if (PageRow(page, r).find(text) != Bytes::npos) return true;
  }
  return false;
}

bool ShowsAnomaly(const Page& page) { return PageShows(page, Utf8ToCp437(" Faites une copie d'écran.")); }

}  // namespace dai::test
