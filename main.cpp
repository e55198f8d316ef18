// The DAI file converter: the platform makes the executable's folder the
// current directory, then runs the converter under a front end: its own
// window when a display can be opened, the terminal otherwise.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "app/run_frame.h"
#include "terminal/terminal.h"
#include "window/window.h"

int main() {
  // A file-size limit is then a failed write, shown like a full disk,
  // instead of a kill that leaves the terminal raw.
  ::signal(SIGXFSZ, SIG_IGN);
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string folder(self, static_cast<size_t>(n));
    folder.resize(folder.rfind('/') + 1);
    if (::chdir(folder.c_str()) != 0) return 1;
  }
  dai::Console console;
  dai::FileTable files;
  dai::State state(console, files);
  auto converter = [&state] { dai::RunConverter(state); };
  // A window system announces its display to the programs of its session.
  auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value != nullptr ? value : "");
  };
  const dai::Displays displays{variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("XDG_RUNTIME_DIR"),
                               variable("SDL_VIDEODRIVER")};
  if (dai::WindowDisplayAvailable(displays)) {
    const int code = dai::RunWindowFrontEnd(displays, console, converter);
    if (code != dai::kNoWindow) return code;
  }
  return dai::RunTerminalFrontEnd(console, converter);
}
