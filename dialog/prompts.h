// The top of every screen, the foot of every menu, and the key wait that ends
// every result and message.
#pragma once

#include <initializer_list>

#include "app/state.h"

namespace dai {

// Clears the page, shows the screen's name on row 1 and leaves two rows empty.
void ScreenTop(Console& con, const Bytes& name);
// `blanks` blanks, then `text` and the end of the row.
void IndentedLine(Console& con, int blanks, const Bytes& text);

// Offers choices 1 to ChoiceCount four rows below the cursor and reads one key
// into LastKey.
void ChoicePrompt(State& s);
// " Appuyez sur une touche pour continuer..." and one key into LastKey.
void WaitForKey(State& s);
// A conversion refused before anything is written: the lines from the cursor,
// then the assurance that the image is unchanged and a key wait.
void RefuseConversion(State& s, std::initializer_list<Bytes> lines);

}  // namespace dai
