// Which video drivers the window is tried with, and the one line that tells
// the user why no window opened. Knows nothing of SDL itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dai {

// What the session's environment tells of its window systems, read once by
// the program: DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR (where Wayland's
// sockets lie) and SDL_VIDEODRIVER (the drivers the user wants tried, in
// order, separated by commas). An empty value is an unset variable.
struct Displays {
  std::string x11;
  std::string wayland;
  std::string runtimeDir;
  std::string videoDriver;
};

bool SameDriver(std::string_view a, std::string_view b);

// The video drivers to try, in order: those the user names, else those of the
// session's displays (X11 first, as a desktop that has both is used to).
// Named, they are the only ones SDL tries: it neither falls back on a driver
// that shows nothing nor lets a library of a system that is not there write
// on stderr.
std::vector<std::string> DriversToTry(const Displays& displays);

// Whether libwayland can look for the display at all: it finds its socket in
// XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is an absolute path, and otherwise
// writes a complaint of its own on stderr.
bool WaylandReachable(const Displays& displays);

// What a driver draws on, named for the user: "l'écran X11 :0".
std::string Screen(const Displays& displays, std::string_view driver);

// How far an attempt to open the window got. Each field holds screens as
// Screen names them.
struct Attempt {
  std::vector<std::string> silent;  // did not answer, in the order tried
  std::string failedOn;             // where SDL gave up, with `error`
  std::string error;
  std::string bare;         // a driver that started but shows no window
  std::string unreachable;  // a Wayland display not tried, for want of XDG_RUNTIME_DIR
};

// The line for stderr, "daiconv : la fenêtre ne s'ouvre pas ...", with its
// full stop and without a line end.
std::string NoWindowLine(const Attempt& attempt);

}  // namespace dai
