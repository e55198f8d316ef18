#include "convert/windows_text.h"

#include "dialog/prompts.h"

namespace dai {

// Not built yet: the key wait keeps the menu flow as it will be.
void ConvertWindowsText(State& s) { WaitForKey(s); }

}  // namespace dai
