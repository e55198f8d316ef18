// Opening the two named files, and the reports of a missing (empty) one and
// of a source too long to convert.
#pragma once

#include "app/state.h"

namespace dai {

// Opens the source as file 1, then the destination as file 2. A destination
// that the system will not let be written (a read-only file, a new file its
// folder refuses) is not opened; a missing source is created only once the
// destination is open, so that a refusal, or an error in the destination's
// open, leaves nothing created. A missing source that cannot be created
// stays unopened and is reported missing. Returns how the destination's open
// ended.
Opened OpenFilePair(State& s);
// Opens the pair again in the middle of a conversion: a destination refused
// now is an unexpected error.
void ReopenFilePair(State& s);
// OpenFilePair, and the refusal of a destination that cannot be written,
// from the output row with a key wait. True when the pair is open.
bool OpenFilePairOrRefuse(State& s);
// Leaves LastKey empty when both files are present; otherwise reports them
// from row 15 and waits for a key.
void ReportMissingFiles(State& s);
// AskFileNames, OpenFilePairOrRefuse and ReportMissingFiles: true when both
// files are present, false after a refusal's or the report's key wait.
bool AskAndOpenFiles(State& s);
// Positions in a text are 16-bit: a source of more than 32767 bytes could
// only be converted in part, so it is refused (row 18, then a key wait)
// before the destination is touched. True when it is refused.
bool RefuseLongSource(State& s);

}  // namespace dai
