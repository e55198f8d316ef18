#pragma once

#include <cstdint>

#include "app/state.h"

namespace dai {

// Stage 2 of a machine-code listing: its code into a copy of DAIutil.sta.
void LoadListingToUtilImage(State& s);
// The load and end addresses the user notes down to save machine code from
// the emulated DAI: five rows from the cursor, each ending its row.
void ShowCodeAddresses(State& s, int32_t loadAddress, int32_t endAddress);

}  // namespace dai
