#pragma once

#include "app/state.h"

namespace dai {

// Screen 12: the three kinds of DAI-PC transfer file.
void TransferMenu(State& s);

}  // namespace dai
