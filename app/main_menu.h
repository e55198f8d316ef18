#pragma once

#include "app/state.h"

namespace dai {

// Screen 1: Windows text ("1"), DAI-PC transfer ("2"), or the end of the loop.
void MainMenu(State& s);

}  // namespace dai
