#pragma once

#include "app/state.h"

namespace dai {

// Screen 11a: what the Windows text holds; then screen 11b, the two stages.
void TextKindMenu(State& s);
void StageMenu(State& s);

}  // namespace dai
