// Opening the two named files, and the reports of a missing (empty) one and
// of a source too long to convert.
#pragma once

#include "app/state.h"

namespace dai {

void OpenFilePair(State& s);
// A destination that cannot be written (a read-only file, a new file in a
// folder that refuses it) is refused from the output row, with a key wait,
// before anything is opened. True when it is refused.
bool RefuseProtectedDestination(State& s);
// Leaves LastKey empty when both files are present; otherwise reports them
// from row 15 and waits for a key.
void ReportMissingFiles(State& s);
// AskFileNames, RefuseProtectedDestination, OpenFilePair and
// ReportMissingFiles: true when both files are
// present, false after the report's key wait.
bool AskAndOpenFiles(State& s);
// Positions in a text are 16-bit: a source of more than 32767 bytes could
// only be converted in part, so it is refused (row 18, then a key wait)
// before the destination is touched. True when it is refused.
bool RefuseLongSource(State& s);

}  // namespace dai
