// The terminal front end: shows the page in the terminal and feeds the keys.
#pragma once

#include <functional>

#include "console/console.h"

namespace dai {

// Runs `converter` on a thread of its own and shows `console` in the terminal
// until the converter has finished or the run is ended. Returns the exit code.
int RunTerminalFrontEnd(Console& console, const std::function<void()>& converter);

}  // namespace dai
