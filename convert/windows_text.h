#pragma once

#include "app/state.h"

namespace dai {

// Stage 1: a Windows text (CR LF line ends) into a DAI text (CR line ends and a final 0).
void ConvertWindowsText(State& s);

}  // namespace dai
