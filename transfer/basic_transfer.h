#pragma once

#include "app/state.h"

namespace dai {

// A type-0 transfer (BASIC program and variable table) into a copy of DAIbasic.sta.
void TransferBasicProgram(State& s);

}  // namespace dai
