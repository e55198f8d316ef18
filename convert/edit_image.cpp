#include "convert/edit_image.h"

#include "dialog/prompts.h"

namespace dai {

// Not built yet: the key wait keeps the menu flow as it will be.
void CopyTextToEditImage(State& s) { WaitForKey(s); }

}  // namespace dai
