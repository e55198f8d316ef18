#include "convert/util_image.h"

#include "dialog/prompts.h"

namespace dai {

// Not built yet: the key wait keeps the menu flow as it will be.
void LoadListingToUtilImage(State& s) { WaitForKey(s); }

}  // namespace dai
