#include "transfer/basic_transfer.h"

#include "dialog/prompts.h"

namespace dai {

// Not built yet: the key wait keeps the menu flow as it will be.
void TransferBasicProgram(State& s) { WaitForKey(s); }

}  // namespace dai
