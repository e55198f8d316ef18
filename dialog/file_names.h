// Screen 9: the source and destination names, each asked until it is 5 to 12
// characters long and ends with the required extension.
#pragma once

#include "app/state.h"

namespace dai {

void AskFileNames(State& s);
void CheckDosName(State& s);

}  // namespace dai
