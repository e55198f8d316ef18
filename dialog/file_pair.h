// Opening the two named files, and the report of a missing (empty) one.
#pragma once

#include "app/state.h"

namespace dai {

void OpenFilePair(State& s);
// Leaves LastKey empty when both files are present; otherwise reports them
// from row 15 and waits for a key.
void ReportMissingFiles(State& s);

}  // namespace dai
