#pragma once

#include "app/state.h"

namespace dai {

// Stage 2 of a BASIC LIST: the DAI text into a copy of DAIedit.sta.
void CopyTextToEditImage(State& s);

}  // namespace dai
