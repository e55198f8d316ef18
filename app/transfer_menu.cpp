#include "app/transfer_menu.h"

namespace dai {

// Until the transfer branch is built, "2" on screen 1 shows screen 1 again.
void TransferMenu(State& s) { s.MenuState = 1; }

}  // namespace dai
