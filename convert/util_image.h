#pragma once

#include "app/state.h"

namespace dai {

// Stage 2 of a machine-code listing: its code into a copy of DAIutil.sta.
void LoadListingToUtilImage(State& s);

}  // namespace dai
