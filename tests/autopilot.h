// Runs the whole converter on its thread with scripted keys, for the fuzz
// targets and the benchmarks (no test framework needed).
#pragma once

#include <functional>
#include <vector>

#include "app/state.h"

namespace dai::test {

// Types `script` key by key, each when the converter waits for a key, then
// answers every further wait with `answer` until the run has finished (any
// key but a menu digit leads out of every menu). Returns false when the run
// did not finish within `maxAnswers` answers.
bool RunScripted(State& s, const std::vector<Bytes>& script, const Bytes& answer, int maxAnswers = 1000000);

// The same, showing `onAnswer` the page as it stands at each wait that is
// answered (the first is the wait that ends the scripted part's last step).
bool RunScripted(State& s, const std::vector<Bytes>& script, const Bytes& answer,
                 const std::function<void(const Page&)>& onAnswer, int maxAnswers = 1000000);

// The keys of a typed line: each byte, then Enter.
std::vector<Bytes> LineKeys(const Bytes& text);

// Whether some row of the page holds `text` (code page 437).
bool PageShows(const Page& page, const Bytes& text);
// Whether the page shows the anomaly screen's first text anywhere.
bool ShowsAnomaly(const Page& page);

// Row r (1-25) of a page as code page 437 bytes, trailing blanks removed.
Bytes PageRow(const Page& page, int r);

}  // namespace dai::test
