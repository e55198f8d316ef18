#pragma once

#include "app/state.h"

namespace dai {

// A type-1 transfer (machine code) into a copy of DAIutil.sta.
void TransferMachineCode(State& s);

}  // namespace dai
