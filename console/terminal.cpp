#include "console/terminal.h"

#include <thread>

namespace dai {

// Placeholder until the terminal front end lands.
int RunTerminalFrontEnd(Console& console, const std::function<void()>& converter) {
  std::thread worker(converter);
  worker.join();
  (void)console;
  return 0;
}

}  // namespace dai
