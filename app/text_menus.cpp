#include "app/text_menus.h"

namespace dai {

// Until the Windows-text branch is built, "1" on screen 1 shows screen 1 again.
void TextKindMenu(State& s) { s.MenuState = 1; }
void StageMenu(State& s) { s.MenuState = 1; }

}  // namespace dai
