#include "window/window.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "console/run_thread.h"
#include "window/glyph_render.h"
#include "window/window_keys.h"

namespace dai {

namespace {

// Drivers that open no window on a desktop: a bare frame buffer, or nothing
// shown at all.
bool Windowed(const char* driver) {
  if (driver == nullptr) return false;
  for (const char* bare : {"KMSDRM", "dummy", "offscreen", "evdev"}) {
    if (SameDriver(driver, bare)) return false;
  }
  return true;
}

std::string SdlError() {
  std::string error = SDL_GetError();
  if (!error.empty() && error.back() == '.') error.pop_back();
  return error;
}

// Starts SDL's video on the first of the drivers to try that answers, noting
// in `attempt` how the others fared. `trying` hears of each screen before SDL
// is given it. Returns the started driver's name, or nullptr.
const char* StartVideo(const Displays& displays, Attempt& attempt,
                       const std::function<void(const std::string&)>& trying) {
  for (const std::string& driver : DriversToTry(displays)) {
    const std::string screen = Screen(displays, driver);
    if (SameDriver(driver, "wayland") && !WaylandReachable(displays)) {
      attempt.unreachable = screen;
      continue;
    }
    trying(screen);
    // Over SDL_VIDEODRIVER, which SDL would otherwise read itself even when
    // it is empty.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return SDL_GetCurrentVideoDriver();
    const std::string error = SdlError();
    // SDL tells only this when the driver did not reach its display (Xlib
    // and Wayland keep their reason to themselves); the next one is tried.
    if (error == driver + " not available") {
      attempt.silent.push_back(screen);
      continue;
    }
    attempt.failedOn = screen;
    attempt.error = error;
    return nullptr;
  }
  return nullptr;
}

class Window {
 public:
  ~Window() {
    if (picture_) SDL_FreeSurface(picture_);
    if (window_) SDL_DestroyWindow(window_);
  }

  bool Open() {
    window_ = SDL_CreateWindow("Untitled", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kPictureWidth,
                               kPictureHeight, SDL_WINDOW_SHOWN);
    if (!window_) return false;
    picture_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), kPictureWidth, kPictureHeight, 32,
                                                  kPictureWidth * 4, SDL_PIXELFORMAT_RGB888);
    return picture_ != nullptr;
  }

  void Draw(const Page& page) {
    RenderPage(page, BlinkOn(), pixels_.data());
    // The window surface is looked up each time: it is renewed when the
    // window is resized or shown again.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    SDL_BlitSurface(picture_, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window_);
  }

  static bool BlinkOn() { return (SDL_GetTicks64() / kBlinkPhaseMs) % 2 == 0; }
  static int UntilNextPhase() { return kBlinkPhaseMs - static_cast<int>(SDL_GetTicks64() % kBlinkPhaseMs); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;
  std::vector<uint32_t> pixels_ = std::vector<uint32_t>(static_cast<size_t>(kPictureWidth) * kPictureHeight);
};

bool Redraws(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool WindowDisplayAvailable(const Displays& displays) {
  // Without a display SDL is not even started, so that a plain terminal
  // session sees nothing of it.
  return !displays.x11.empty() || !displays.wayland.empty();
}

namespace {

// Turns the end signals into events of the window's loop, which waits on
// SDL's queue rather than on descriptors: a thread of its own waits for
// them and pushes `event` with the signal's number as its code.
class SignalWatch {
 public:
  SignalWatch(SignalInbox& signals, Uint32 event) {
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (stopFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    thread_ = std::thread([this, &signals, event] {
      pollfd fds[2] = {{signals.fd(), POLLIN, 0}, {stopFd_, POLLIN, 0}};
      for (;;) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents != 0) return;
        while (const int sig = signals.Take()) {
          SDL_Event e{};
          e.type = event;
          e.user.code = sig;
          SDL_PushEvent(&e);
        }
      }
    });
  }
  ~SignalWatch() {
    const uint64_t one = 1;
    while (::write(stopFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
    ::close(stopFd_);
  }
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

 private:
  int stopFd_ = -1;
  std::thread thread_;
};

// Shows the page and feeds the keys until the converter has finished or the
// run is ended; SDL and the window stay on this thread. Returns the exit code.
// `wake` events tell of a change of the page (code 0) or of an end signal
// (its number).
int ShowRun(Window& window, Uint32 wake, SignalInbox& signals, Console& console,
            const std::function<void()>& converter) {
  // Events the page has no use for would only wake the loop.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_StartTextInput();

  // Called on the converter's thread, at most once until the next Snapshot.
  auto notify = [wake] {
    SDL_Event e{};
    e.type = wake;
    SDL_PushEvent(&e);
  };
  console.SetChangeListener(notify);
  SignalWatch watch(signals, wake);
  ConverterThread worker(converter, notify);

  int code = 0;
  Page page = console.Snapshot();
  bool shownOn = Window::BlinkOn();
  window.Draw(page);
  bool ended = false;
  while (!ended && !worker.Done() && !console.Finished()) {
    SDL_Event e;
    // Only a page that blinks needs a timer; otherwise the loop sleeps until
    // an event comes.
    const bool blinks = PageBlinks(page);
    const int got = blinks ? SDL_WaitEventTimeout(&e, Window::UntilNextPhase()) : SDL_WaitEvent(&e);
    if (got == 0 && !blinks) {
      std::fprintf(stderr, "daiconv : la fenêtre ne reçoit plus d'événements (%s)\n", SDL_GetError());
      code = 1;
      break;
    }
    bool dirty = false;
    for (bool more = got != 0; more && !ended; more = SDL_PollEvent(&e) != 0) {
      if (e.type == wake && e.user.code != 0) {
        code = 128 + e.user.code;
        ended = true;
        continue;
      }
      if (e.type == wake) {
        page = console.Snapshot();
        dirty = true;
        continue;
      }
      dirty = dirty || Redraws(e);
      const WindowInput in = TranslateWindowEvent(e);
      switch (in.action) {
        case WindowInput::Action::kEnd:
          ended = true;
          break;
        case WindowInput::Action::kPause:
          console.Pause();
          break;
        case WindowInput::Action::kNone:
          // A key that finds the queue full is lost, as on the PC.
          for (const Bytes& key : in.keys) console.PushKey(key);
          break;
      }
    }
    if (ended) break;
    if (blinks && Window::BlinkOn() != shownOn) dirty = true;
    if (dirty) {
      shownOn = Window::BlinkOn();
      window.Draw(page);
    }
  }
  // Unwinds a converter still running; one that has finished is past caring.
  if (!EndConverter(console, worker)) ExitNow(code);
  worker.RethrowFailure();
  return code;
}

}  // namespace

int RunWindowFrontEnd(const Displays& displays, Console& console, const std::function<void()>& converter) {
  try {
    // Blocked before SDL starts any thread of its own, so that no thread
    // takes an end signal by its default action; SDL leaves them to us.
    SignalInbox signals;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The picture is drawn by the processor: the window system's own frame
    // buffer (X11's) shows it without waking a GL driver's threads at every
    // blink. SDL still goes through a texture where there is no such buffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    struct SdlQuit {
      ~SdlQuit() { SDL_Quit(); }
    } const sdl;  // on every way out, after the window has gone
    Attempt attempt;
    const char* started = StartVideo(displays, attempt, [](const std::string&) {});
    if (started != nullptr && !Windowed(started)) {
      attempt.bare = Screen(displays, started);
    } else if (started != nullptr) {
      Window window;
      const Uint32 wake = SDL_RegisterEvents(1);
      if (wake != static_cast<Uint32>(-1) && window.Open()) return ShowRun(window, wake, signals, console, converter);
      attempt.failedOn = Screen(displays, started);
      attempt.error = SdlError();
    }
    std::fprintf(stderr, "%s\n", NoWindowLine(attempt).c_str());
    return kNoWindow;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "daiconv : %s.\n", e.what());
    return 1;
  }
}

}  // namespace dai
