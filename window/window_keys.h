// What the window makes of SDL's keyboard and window events: keys to queue
// (code page 437 bytes, or 0 and a PC scan code) or an action on the run.
// Pure, so that the tests can feed it synthetic events.
#pragma once

#include <SDL.h>

#include <vector>

#include "console/cp437.h"

namespace dai {

struct WindowInput {
  enum class Action {
    kNone,   // nothing, or keys to queue
    kPause,  // suspend the converter until the next key
    kEnd,    // end the run at once (close button, Alt+F4, Ctrl+Break)
  };
  Action action = Action::kNone;
  std::vector<Bytes> keys;  // in the order typed
};

WindowInput TranslateWindowEvent(const SDL_Event& event);

}  // namespace dai
