// The spine of the converter: start-up, the main loop, the title and closing
// screens and the one handler of unexpected errors.
#pragma once

#include "app/state.h"

namespace dai {

// Runs the whole dialogue on the calling thread, from the title screen to the
// end-of-run prompt. Returns when nothing of the converter runs any more.
void RunConverter(State& s);
void InitConstants(State& s);
void TitleScreen(State& s);
void ClosingScreen(State& s);
void AnomalyScreen(State& s);

}  // namespace dai
