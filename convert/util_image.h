#pragma once

#include <cstdint>

#include "app/state.h"

namespace dai {

// Stage 2 of a machine-code listing: its code into a copy of DAIutil.sta.
// A listing the parse could not finish, one longer than 32767 bytes, or code
// that would end past DAI FFFF is refused before anything is written.
void LoadListingToUtilImage(State& s);
// Rows 20 and 21 (from the cursor), yellow on red: the display modes whose
// video memory the code from LoadAddress to LoadAddress + ByteCount reaches.
void VideoRamWarning(State& s);
// The load and end addresses the user notes down to save machine code from
// the emulated DAI: five rows from the cursor, each ending its row.
void ShowCodeAddresses(State& s, int32_t loadAddress, int32_t endAddress);

}  // namespace dai
