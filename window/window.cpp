#include "window/window.h"

#include <SDL.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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
// is given it, and stops the attempt by returning false. Returns the started
// driver's name, or nullptr.
const char* StartVideo(const Displays& displays, Attempt& attempt,
                       const std::function<bool(const std::string&)>& trying) {
  for (const std::string& driver : DriversToTry(displays)) {
    const std::string screen = Screen(displays, driver);
    if (SameDriver(driver, "wayland") && !WaylandReachable(displays)) {
      attempt.unreachable = screen;
      continue;
    }
    if (!trying(screen)) return nullptr;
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

// How long the window system has to answer before the run goes on in the
// terminal.
constexpr std::chrono::seconds kWindowAnswer{5};

using Clock = std::chrono::steady_clock;

// What the front end's thread and the window's thread share. SDL lives on the
// window's thread alone, from its start to its end, as SDL wants its video
// used on the thread that started it; the front end's thread keeps what must
// not wait on a display: the signals, the converter and the end of the run.
// Shared, so that a window thread left stuck in a call to a display that never
// answers still has it.
class WindowLink {
 public:
  enum class Phase { kTrying, kOpened, kEnded, kGone };

  WindowLink() {
    fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  }
  ~WindowLink() { ::close(fd_); }
  WindowLink(const WindowLink&) = delete;
  WindowLink& operator=(const WindowLink&) = delete;

  // Readable once something has changed; drained before looking again.
  int fd() const { return fd_; }
  void Drain() {
    uint64_t count;
    while (::read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
  }
  void Notify() {
    const uint64_t one = 1;
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }

  // From the window's thread: how far the attempt has got, and the screen it
  // waits on now. False when the front end has given up on the attempt: no
  // other driver is tried then.
  bool Progress(const Attempt& attempt, const std::string& trying) {
    std::lock_guard lock(mutex_);
    attempt_ = attempt;
    trying_ = trying;
    return !abandoned_;
  }
  // From the window's thread: the attempt's end, a window woken by `wake`
  // events or the line that tells why there is none. False when the front end
  // has given up on it.
  bool Settle(bool opened, Uint32 wake, std::string line) {
    {
      std::lock_guard lock(mutex_);
      if (abandoned_) return false;
      phase_ = opened ? Phase::kOpened : Phase::kEnded;
      opened_ = opened;
      sdlUp_ = opened;
      wake_ = wake;
      line_ = std::move(line);
    }
    Notify();
    return true;
  }
  bool StopAsked() {
    std::lock_guard lock(mutex_);
    return stop_;
  }
  // From the window's thread: its loop is over with `code`; SDL may end
  // once this has returned.
  void Ended(int code) {
    {
      std::lock_guard lock(mutex_);
      if (phase_ < Phase::kEnded) phase_ = Phase::kEnded;
      code_ = code;
      sdlUp_ = false;
    }
    Notify();
  }
  void Gone() {
    {
      std::lock_guard lock(mutex_);
      phase_ = Phase::kGone;
    }
    Notify();
  }

  // From any thread: wakes the window's loop, if it runs, to take the page
  // anew and see whether it is asked to stop.
  void Poke() {
    std::lock_guard lock(mutex_);
    PokeLocked();
  }
  void AskStop() {
    std::lock_guard lock(mutex_);
    stop_ = true;
    PokeLocked();
  }
  // Gives up an attempt still waiting on its display: should its call ever
  // come back, the window's thread only ends SDL. False once the attempt has
  // ended.
  bool Abandon() {
    std::lock_guard lock(mutex_);
    if (phase_ != Phase::kTrying) return false;
    abandoned_ = true;
    return true;
  }

  Phase phase() {
    std::lock_guard lock(mutex_);
    return phase_;
  }
  bool Opened() {
    std::lock_guard lock(mutex_);
    return opened_;
  }
  int Code() {
    std::lock_guard lock(mutex_);
    return code_;
  }
  std::string Line() {
    std::lock_guard lock(mutex_);
    return line_;
  }
  // The line for an attempt given up: the screen it waited on did not answer.
  std::string SilentLine() {
    std::lock_guard lock(mutex_);
    Attempt attempt = attempt_;
    if (!trying_.empty()) attempt.silent.push_back(trying_);
    return NoWindowLine(attempt);
  }

 private:
  void PokeLocked() {
    if (!sdlUp_) return;
    SDL_Event e{};
    e.type = wake_;
    SDL_PushEvent(&e);
  }

  int fd_ = -1;
  std::mutex mutex_;
  Phase phase_ = Phase::kTrying;
  Attempt attempt_;
  std::string trying_;
  bool opened_ = false;
  bool sdlUp_ = false;  // SDL_PushEvent may be called
  Uint32 wake_ = 0;
  std::string line_;
  int code_ = 0;
  bool stop_ = false;
  bool abandoned_ = false;
};

// Shows the page and feeds the keys until the run is ended here (close
// button, Alt+F4, Ctrl+Break, a window that gets no more events) or from the
// front end's thread. Returns the exit code. `wake` events tell of a change
// of the page or of a request to stop.
int ShowPage(WindowLink& link, Window& window, Uint32 wake, Console& console) {
  // Events the page has no use for would only wake the loop.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_StartTextInput();

  int code = 0;
  Page page = console.Snapshot();
  bool shownOn = Window::BlinkOn();
  window.Draw(page);
  bool ended = false;
  while (!ended && !link.StopAsked() && !console.Finished()) {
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
  return code;
}

// The window's thread: starts SDL, opens the window, shows the run in it until
// the run ends, then ends SDL. It holds nothing else of the run, so that it
// can be left behind in a call to a display that does not answer.
void WindowSide(WindowLink& link, const Displays& displays, Console& console) {
  int code = 0;
  bool settled = false;
  std::optional<Window> window;
  try {
    // Signals are the front end's thread's business.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The picture is drawn by the processor: the window system's own frame
    // buffer (X11's) shows it without waking a GL driver's threads at every
    // blink. SDL still goes through a texture where there is no such buffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Attempt attempt;
    const char* started =
        StartVideo(displays, attempt, [&](const std::string& screen) { return link.Progress(attempt, screen); });
    Uint32 wake = static_cast<Uint32>(-1);
    if (started != nullptr && !Windowed(started)) {
      attempt.bare = Screen(displays, started);
    } else if (started != nullptr) {
      window.emplace();
      wake = SDL_RegisterEvents(1);
      if (wake == static_cast<Uint32>(-1) || !window->Open()) {
        attempt.failedOn = Screen(displays, started);
        attempt.error = SdlError();
        window.reset();
      }
    }
    const bool run = link.Settle(window.has_value(), wake, NoWindowLine(attempt)) && window;
    settled = true;
    if (run) code = ShowPage(link, *window, wake, console);
  } catch (const std::exception& e) {
    if (!settled) {
      link.Settle(false, 0, std::string("daiconv : la fenêtre ne s'ouvre pas (") + e.what() + ").");
    } else {
      std::fprintf(stderr, "daiconv : %s.\n", e.what());
      code = 1;
    }
  }
  link.Ended(code);
  window.reset();
  SDL_Quit();
  link.Gone();
}

// The window's thread, seen from the front end's.
class WindowThread {
 public:
  WindowThread(const Displays& displays, Console& console) : link_(std::make_shared<WindowLink>()) {
    // The window's thread, and those SDL starts from it, take no signal at
    // all: a thread left stuck would otherwise take, and lose, what the
    // terminal's run waits for later (a resize).
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    if (const int error = pthread_sigmask(SIG_BLOCK, &all, &old); error != 0) {
      throw std::system_error(error, std::generic_category(), "pthread_sigmask");
    }
    try {
      thread_ = std::thread([link = link_, displays, &console] { WindowSide(*link, displays, console); });
    } catch (...) {
      pthread_sigmask(SIG_SETMASK, &old, nullptr);
      throw;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }
  // Left on a failure of the front end.
  ~WindowThread() {
    if (thread_.joinable()) Leave(Clock::now() + kEndGrace, nullptr, 1);
  }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  const std::shared_ptr<WindowLink>& link() const { return link_; }

  // Waits until `done` holds (true), an end signal comes (false, its number
  // in `sig`) or `deadline` passes (false).
  bool Await(SignalInbox* signals, Clock::time_point deadline, int& sig, const std::function<bool()>& done) {
    for (;;) {
      if (signals != nullptr && (sig = signals->Take()) != 0) return false;
      link_->Drain();
      if (done()) return true;
      int timeout = -1;
      if (deadline != Clock::time_point::max()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        timeout = static_cast<int>(left.count());
      }
      pollfd fds[2] = {{link_->fd(), POLLIN, 0}, {signals != nullptr ? signals->fd() : -1, POLLIN, 0}};
      if (::poll(fds, 2, timeout) < 0 && errno != EINTR) {
        throw std::system_error(errno, std::generic_category(), "poll");
      }
    }
  }

  // Gives up an attempt still waiting on its display, and leaves its thread
  // to itself. False once the attempt has ended.
  bool Abandon() {
    if (!link_->Abandon()) return false;
    thread_.detach();
    return true;
  }

  // Asks the window's side to end and joins its thread once SDL has ended
  // there, by `deadline`. A thread still there is stuck on its display: left
  // to itself when it never showed the run, otherwise the process leaves at
  // once with `code`. Returns the number of an end signal that came meanwhile,
  // if `signals` are watched, or 0.
  int Leave(Clock::time_point deadline, SignalInbox* signals, int code) {
    link_->AskStop();
    int sig = 0;
    if (Await(signals, deadline, sig, [this] { return link_->phase() == WindowLink::Phase::kGone; })) {
      thread_.join();
      return 0;
    }
    if (link_->Opened()) ExitNow(sig != 0 ? 128 + sig : code);
    thread_.detach();
    return sig;
  }

 private:
  std::shared_ptr<WindowLink> link_;
  std::thread thread_;
};

}  // namespace

int RunWindowFrontEnd(const Displays& displays, Console& console, const std::function<void()>& converter) {
  using Phase = WindowLink::Phase;
  try {
    // Blocked before the window's thread starts, and with it SDL's own, so
    // that no thread takes an end signal by its default action.
    SignalInbox signals;
    WindowThread side(displays, console);
    const std::shared_ptr<WindowLink>& link = side.link();

    // A display may take the connection and never answer: the attempt is
    // bounded, and an end signal ends the run at once.
    const auto answerBy = Clock::now() + kWindowAnswer;
    int sig = 0;
    if (!side.Await(&signals, answerBy, sig, [&] { return link->phase() != Phase::kTrying; }) && side.Abandon()) {
      if (sig != 0) return 128 + sig;
      std::fprintf(stderr, "%s\n", link->SilentLine().c_str());
      sig = signals.Take();
      return sig != 0 ? 128 + sig : kNoWindow;
    }
    if (sig != 0) {
      side.Leave(Clock::now() + kEndGrace, nullptr, 128 + sig);
      return 128 + sig;
    }
    if (!link->Opened()) {
      std::fprintf(stderr, "%s\n", link->Line().c_str());
      sig = side.Leave(answerBy, &signals, 1);
      if (sig == 0) sig = signals.Take();
      return sig != 0 ? 128 + sig : kNoWindow;
    }

    // Called on the converter's thread, at most once until the next Snapshot.
    console.SetChangeListener([link] { link->Poke(); });
    ConverterThread worker(converter, [link] { link->Notify(); });
    // Left on a failure of the front end: the converter is ended all the same
    // rather than joined while it waits for a key.
    struct EndOnFailure {
      Console& console;
      ConverterThread& worker;
      ~EndOnFailure() {
        if (std::uncaught_exceptions() > 0 && !EndConverter(console, worker)) ExitNow(1);
      }
    } const endOnFailure{console, worker};
    side.Await(&signals, Clock::time_point::max(), sig,
               [&] { return link->phase() >= Phase::kEnded || worker.Done(); });
    int code = 0;
    if (sig != 0) {
      code = 128 + sig;
    } else if (link->phase() >= Phase::kEnded) {
      code = link->Code();
    }
    // The window and the converter end side by side, within the one bound: a
    // window stuck on its display holds neither the files nor the exit.
    const auto endBy = Clock::now() + kEndGrace;
    link->AskStop();
    // Unwinds a converter still running; one that has finished is past caring.
    if (!EndConverter(console, worker)) ExitNow(code);
    side.Leave(endBy, nullptr, code);
    worker.RethrowFailure();
    return code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "daiconv : %s.\n", e.what());
    return 1;
  }
}

}  // namespace dai
