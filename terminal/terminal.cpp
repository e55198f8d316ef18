#include "terminal/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#define NCURSES_NOMACROS
#include <curses.h>

#include "console/run_thread.h"
#include "terminal/colour_map.h"
#include "terminal/crash_restore.h"
#include "terminal/term_keys.h"

namespace dai {

namespace {

// The glyphs need a UTF-8 locale whatever the user's is: the terminal is
// given UTF-8 and ncurses decodes the typed characters as UTF-8. Only the
// character type is changed, nothing that the converter's texts rely on.
bool UseUtf8Locale() {
  auto utf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  };
  if (std::setlocale(LC_CTYPE, "") && utf8()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) && utf8()) return true;
  }
  return false;
}

// Whether the terminal's description has the string capability `name`.
bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// The bytes that leave the screen as endwin would, sent by the handler of a
// fault: attributes and colours reset, the cursor shown, the keypad and the
// alternate screen left. Padding ("$<5>") is a delay for old terminals that
// only tputs understands; it is dropped.
std::string LeavingBytes() {
  std::string bytes;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    if (!HasCapability(name)) continue;
    for (const char* p = tigetstr(name); *p != '\0'; ++p) {
      if (p[0] == '$' && p[1] == '<') {
        if (const char* end = std::strchr(p, '>')) {
          p = end;
          continue;
        }
      }
      bytes += *p;
    }
  }
  return bytes;
}

[[noreturn]] void ThrowErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// The ncurses screen, restored to the terminal's own state when it goes.
class Screen {
 public:
  Screen() {
    // The terminal's own modes, for a fault that leaves no time for endwin.
    termios modes{};
    const bool haveModes = ::tcgetattr(STDOUT_FILENO, &modes) == 0;
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) {
      const char* term = std::getenv("TERM");
      if (!term || !*term) throw std::runtime_error("le type du terminal n'est pas connu (TERM n'est pas définie)");
      throw std::runtime_error(std::string("le type de terminal ") + term + " est inconnu");
    }
    set_term(screen_);
    // The page is drawn by placing the cursor; a terminal that cannot would
    // show it as one garbled line.
    if (!HasCapability("cup")) {
      const std::string name = termname();
      endwin();
      delscreen(screen_);
      throw std::runtime_error("le terminal de type " + name + " ne sait pas placer le curseur");
    }
    raw();  // Ctrl+C, Ctrl+Z, Ctrl+S ... come as keys
    noecho();
    nonl();  // Enter comes as 13
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);  // Escape alone is a key of its own
    if (has_colors()) {
      start_color();
      // Whatever lies beyond the page keeps the terminal's own colours.
      use_default_colors();
      colours_ = COLORS;
    }
    leaveok(stdscr, FALSE);
    if (haveModes) crashRestore_.emplace(STDOUT_FILENO, modes, LeavingBytes());
  }
  ~Screen() {
    crashRestore_.reset();
    endwin();
    delscreen(screen_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool Large() const { return LINES >= kRows && COLS >= kColumns; }

  void Resize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resizeterm(size.ws_row, size.ws_col);
    }
  }

  void Draw(const Page& page) {
    werase(stdscr);
    MapPalette(page.palette);
    std::array<cchar_t, kColumns> row{};
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const Cell& cell = page.at(r, c);
        // Byte 0 has no picture of its own: it shows as a blank.
        const wchar_t glyph[2] = {cell.ch ? static_cast<wchar_t>(Cp437ToUnicode(cell.ch)) : L' ', L'\0'};
        const TerminalForeground& fg = foreground_[cell.fg & 15];
        const attr_t attributes = (Blinks(cell.fg) ? A_BLINK : A_NORMAL) | (fg.bold ? A_BOLD : A_NORMAL);
        int pair = Pair(fg.colour, background_[cell.bg & 15]);
        setcchar(&row[static_cast<size_t>(c - 1)], glyph, attributes, 0, &pair);
      }
      mvwadd_wchnstr(stdscr, r - 1, 0, row.data(), kColumns);
    }
    if (page.cursorShown) wmove(stdscr, page.CursorRow() - 1, page.CursorColumn() - 1);
    SetCursor(page.cursorShown);
    wrefresh(stdscr);
  }

  // Shown instead of the page while the terminal is too small for it.
  void DrawTooSmall() {
    werase(stdscr);
    SetCursor(false);
    const std::string text = "La fenêtre est trop petite : il faut au moins 80 colonnes sur 25 lignes (elle en a " +
                             std::to_string(COLS) + " sur " + std::to_string(LINES) +
                             "). Agrandissez-la pour continuer.";
    // Word by word, so that no word is cut at the edge.
    int y = 0;
    int x = 0;
    size_t start = 0;
    while (start < text.size() && y < LINES) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(start, end - start);
      int width = 0;
      for (unsigned char ch : word) width += (ch & 0xC0) != 0x80;
      if (x > 0 && x + 1 + width > COLS) {
        ++y;
        x = 0;
      } else if (x > 0) {
        ++x;
      }
      if (y >= LINES) break;
      mvwaddnstr(stdscr, y, x, word.c_str(), static_cast<int>(word.size()));
      x += width;
      start = end + 1;
    }
    wrefresh(stdscr);
  }

 private:
  void SetCursor(bool shown) {
    if (shown == cursorShown_) return;
    curs_set(shown ? 1 : 0);
    cursorShown_ = shown;
  }

  // The terminal's colour of each attribute under the page's palette.
  void MapPalette(const std::array<uint32_t, 16>& palette) {
    if (colours_ == 0) return;
    for (int i = 0; i < 16; ++i) {
      const uint32_t rgb = AttributeRgb(palette, i);
      if (colours_ >= 0x1000000) {
        // Direct colour: the value is the colour, except that values 0-7 name
        // the terminal's basic colours; the darkest blue but one stands for
        // black there.
        background_[i] = rgb < 8 ? 8 : static_cast<int>(rgb);
        foreground_[i] = {background_[i], false};
      } else {
        background_[i] = NearestColour(rgb, colours_);
        foreground_[i] = NearestForeground(rgb, colours_);
      }
    }
  }

  // The pair of the terminal's colours `fg` on `bg`.
  int Pair(int fg, int bg) {
    if (colours_ == 0) return 0;
    const std::pair<int, int> key{fg, bg};
    if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    // One page uses a handful of pairs; when the terminal's are all taken,
    // start again (the whole page is drawn anew each time).
    if (nextPair_ >= COLOR_PAIRS) {
      pairs_.clear();
      nextPair_ = 1;
    }
    const int pair = nextPair_++;
    init_extended_pair(pair, key.first, key.second);
    pairs_.emplace(key, pair);
    return pair;
  }

  SCREEN* screen_ = nullptr;
  std::optional<CrashRestore> crashRestore_;
  int colours_ = 0;
  // The terminal's colours of each attribute, as foreground and background.
  std::array<TerminalForeground, 16> foreground_{};
  std::array<int, 16> background_{};
  std::map<std::pair<int, int>, int> pairs_;
  int nextPair_ = 1;
  bool cursorShown_ = true;  // as the terminal starts
};

// Everything the run holds, undone in the right order on every way out: the
// converter is ended and joined before the terminal is given back.
class TerminalRun {
 public:
  explicit TerminalRun(Console& console) : console_(console) {}

  // Set up here rather than in the constructor, so that the destructor undoes
  // whatever was done before a failure.
  void Start(const std::function<void()>& converter) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
      throw std::runtime_error("il faut le lancer dans un terminal");
    }
    if (!UseUtf8Locale()) throw std::runtime_error("aucune locale UTF-8 n'est disponible");

    // The signals are read from a descriptor by this thread; blocked here,
    // they stay blocked in the converter's thread too.
    signals_.emplace(std::initializer_list<int>{SIGWINCH});
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) ThrowErrno("eventfd");

    screen_.emplace();

    const int wake = wakeFd_;
    console_.SetChangeListener([wake] { Wake(wake); });
    converter_.emplace(converter, [wake] { Wake(wake); });
  }

  ~TerminalRun() {
    // Left on a failure of the front end: the converter is ended all the same.
    if (converter_ && !EndConverter(console_, *converter_)) GiveUp(1);
    converter_.reset();
    console_.SetChangeListener({});
    screen_.reset();
    if (wakeFd_ >= 0) ::close(wakeFd_);
    signals_.reset();
  }

  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  // Shows the page and feeds the keys until the converter has finished.
  int Run() {
    Draw();
    bool stdinOpen = true;
    while (!ending_ && !converter_->Done() && !console_.Finished()) {
      pollfd fds[3] = {{stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}, {wakeFd_, POLLIN, 0}, {signals_->fd(), POLLIN, 0}};
      if (::poll(fds, 3, -1) < 0) {
        if (errno == EINTR) continue;
        ThrowErrno("poll");
      }
      bool redraw = false;
      if (fds[2].revents & POLLIN) redraw |= TakeSignals();
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // The terminal has gone: nobody can answer any more.
        stdinOpen = false;
        End(128 + SIGHUP);
      }
      if (fds[0].revents & POLLIN) redraw |= TakeKeys();
      if (fds[1].revents & POLLIN) {
        uint64_t count;
        while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
        }
        redraw = true;
      }
      if (redraw && !ending_) Draw();
    }
    if (!EndConverter(console_, *converter_)) GiveUp(exitCode_);
    converter_->RethrowFailure();
    converter_.reset();
    return exitCode_;
  }

 private:
  static void Wake(int fd) {
    const uint64_t one = 1;
    while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }

  // The run ends with `exitCode` once the loop has seen it.
  void End(int exitCode) {
    if (ending_) return;
    ending_ = true;
    exitCode_ = exitCode;
  }

  // The converter is stuck in a system call: the terminal is given back and
  // the process leaves without it.
  [[noreturn]] void GiveUp(int exitCode) {
    screen_.reset();
    ExitNow(exitCode);
  }

  bool TakeSignals() {
    bool resized = false;
    while (const int sig = signals_->Take()) {
      if (sig == SIGWINCH) {
        screen_->Resize();
        resized = true;
      } else {
        End(128 + sig);
      }
    }
    // resizeterm queues a resize of its own; take it now.
    if (resized) TakeKeys();
    return resized;
  }

  bool TakeKeys() {
    bool resized = false;
    for (;;) {
      wint_t value = 0;
      const int status = wget_wch(stdscr, &value);
      if (status == ERR) break;
      const TermKey key = DecodeTermKey(status, static_cast<uint32_t>(value));
      switch (key.kind) {
        case TermKey::Kind::kBreak:
          End(0);
          break;
        case TermKey::Kind::kResize:
          resized = true;
          break;
        case TermKey::Kind::kKey:
          // Keys typed while the page is hidden or the run is ending would act
          // unseen: they are dropped.
          if (!ending_ && screen_->Large()) console_.PushKey(key.key);
          break;
        case TermKey::Kind::kNone:
          break;
      }
    }
    return resized;
  }

  void Draw() {
    if (screen_->Large()) {
      screen_->Draw(console_.Snapshot());
    } else {
      console_.Snapshot();  // re-arms the change notice all the same
      screen_->DrawTooSmall();
    }
  }

  Console& console_;
  std::optional<SignalInbox> signals_;
  int wakeFd_ = -1;
  std::optional<Screen> screen_;
  std::optional<ConverterThread> converter_;
  bool ending_ = false;
  int exitCode_ = 0;
};

}  // namespace

int RunTerminalFrontEnd(Console& console, const std::function<void()>& converter) {
  try {
    TerminalRun run(console);
    run.Start(converter);
    return run.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "daiconv : %s.\n", e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "daiconv : erreur inattendue.\n");
    return 1;
  }
}

}  // namespace dai
