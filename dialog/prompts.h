// The foot of every menu and the key wait that ends every result and message.
#pragma once

#include "app/state.h"

namespace dai {

// Offers choices 1 to ChoiceCount four rows below the cursor and reads one key
// into LastKey.
void ChoicePrompt(State& s);
// " Appuyez sur une touche pour continuer..." and one key into LastKey.
void WaitForKey(State& s);

}  // namespace dai
