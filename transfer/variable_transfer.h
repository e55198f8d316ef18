#pragma once

#include "app/state.h"

namespace dai {

// A type-2 transfer (one variable's data) into the image of its BASIC program.
void TransferVariable(State& s);

}  // namespace dai
