// The window front end: the page in a window of its own, drawn with SDL.
#pragma once

#include <functional>
#include <string>

#include "console/console.h"
#include "window/no_window.h"

namespace dai {

// What RunWindowFrontEnd returns when no window could be opened; the
// converter has not been started then.
inline constexpr int kNoWindow = -1;

// Whether the session has a window system to open a window on.
bool WindowDisplayAvailable(const Displays& displays);

// Runs `converter` on a thread of its own and shows `console` in a window of
// 640 by 400 pixels titled "Untitled", feeding it the keys typed there, until
// the converter has finished or the run is ended (close button, Alt+F4,
// Ctrl+Break). SDL tries only the window systems of `displays`, unless the
// user names video drivers, and a window system that has not answered within
// 5 seconds is given up. An end signal ends the run at once, while the window
// is tried as while it is shown, even on a display that has stopped
// answering. Returns the exit code, or kNoWindow once stderr has a line that
// tells why.
int RunWindowFrontEnd(const Displays& displays, Console& console, const std::function<void()>& converter);

}  // namespace dai
