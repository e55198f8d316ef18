/*
 * Feeds hand-made SDL events to TranslateWindowEvent and compares the action and the queued keys
 * with what is expected. The helpers build zeroed key and text events, so no window or real
 * keyboard is needed. Two tables cover key presses and typed text, and single cases cover key
 * releases and window events. Together they pin down the split between the two sources: a
 * printable character must come from its text event alone, or one keystroke would be queued twice.
 */
#include "window/window_keys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dai {
namespace {

using Action = WindowInput::Action;

// The scancode is looked up from the keycode, so the two fields agree as they would in a real
// event.
SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event TextInput(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the array holds; the zeroed event then supplies the
  // terminator even for text that is too long.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// Built from two separate chars because the leading zero would end a C string. The cast is needed
// since braces reject narrowing an int, and codes above 127, such as 133 for F11, must keep their
// bit pattern.
Bytes Ext(int scan) { return Bytes{'\0', static_cast<char>(scan)}; }

TEST(WindowKeys, KeyEvents) {
  struct Case {
    const char* name;
    SDL_Keycode sym;
    Uint16 mod;
    Action action;
    std::vector<Bytes> keys;
  };
  // Ctrl with a letter gives its place in the alphabet: A is 1, Z is 26 (0x1a), and M is 13, the
  // same byte as Enter. Modifiers change the outcome for one keycode: F4 queues scan code 62 but
  // ends the run with Alt, and keypad 8 acts as Up only while Num Lock is off.
  const Case cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, Action::kNone, {"\r"}},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, Action::kNone, {"\r"}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, Action::kNone, {"\b"}},
      {"Tab", SDLK_TAB, KMOD_NONE, Action::kNone, {"\t"}},
      {"Escape", SDLK_ESCAPE, KMOD_NONE, Action::kNone, {"\x1b"}},
      {"Ctrl+A", SDLK_a, KMOD_LCTRL, Action::kNone, {"\x01"}},
      {"Ctrl+Shift+Z", SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, Action::kNone, {"\x1a"}},
      {"Ctrl+M", SDLK_m, KMOD_LCTRL, Action::kNone, {"\r"}},
      // Letters and AltGr characters come as text, not from key events.
      {"plain letter", SDLK_a, KMOD_NONE, Action::kNone, {}},
      {"Ctrl+Alt+E (AltGr)", SDLK_e, KMOD_LCTRL | KMOD_RALT, Action::kNone, {}},
      {"Shift", SDLK_LSHIFT, KMOD_LSHIFT, Action::kNone, {}},
      {"Up", SDLK_UP, KMOD_NONE, Action::kNone, {Ext(72)}},
      {"Down", SDLK_DOWN, KMOD_NONE, Action::kNone, {Ext(80)}},
      {"Left", SDLK_LEFT, KMOD_NONE, Action::kNone, {Ext(75)}},
      {"Right", SDLK_RIGHT, KMOD_NONE, Action::kNone, {Ext(77)}},
      {"Home", SDLK_HOME, KMOD_NONE, Action::kNone, {Ext(71)}},
      {"End", SDLK_END, KMOD_NONE, Action::kNone, {Ext(79)}},
      {"Page Up", SDLK_PAGEUP, KMOD_NONE, Action::kNone, {Ext(73)}},
      {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, Action::kNone, {Ext(81)}},
      {"Insert", SDLK_INSERT, KMOD_NONE, Action::kNone, {Ext(82)}},
      {"Delete", SDLK_DELETE, KMOD_NONE, Action::kNone, {Ext(83)}},
      {"F1", SDLK_F1, KMOD_NONE, Action::kNone, {Ext(59)}},
      {"F4", SDLK_F4, KMOD_NONE, Action::kNone, {Ext(62)}},
      {"F10", SDLK_F10, KMOD_NONE, Action::kNone, {Ext(68)}},
      {"F11", SDLK_F11, KMOD_NONE, Action::kNone, {Ext(133)}},
      {"F12", SDLK_F12, KMOD_NONE, Action::kNone, {Ext(134)}},
      {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, Action::kNone, {Ext(72)}},
      {"keypad . , Num Lock off", SDLK_KP_PERIOD, KMOD_NONE, Action::kNone, {Ext(83)}},
      {"keypad 8, Num Lock on (text)", SDLK_KP_8, KMOD_NUM, Action::kNone, {}},
      {"Pause", SDLK_PAUSE, KMOD_NONE, Action::kPause, {}},
      {"Ctrl+Break", SDLK_PAUSE, KMOD_LCTRL, Action::kEnd, {}},
      {"Alt+F4", SDLK_F4, KMOD_LALT, Action::kEnd, {}},
  };
  for (const Case& k : cases) {
    const WindowInput in = TranslateWindowEvent(KeyDown(k.sym, k.mod));
    EXPECT_EQ(in.action, k.action) << k.name;
    EXPECT_EQ(in.keys, k.keys) << k.name;
  }
}

TEST(WindowKeys, KeyReleaseQueuesNothing) {
  SDL_Event e = KeyDown(SDLK_RETURN);
  e.type = SDL_KEYUP;
  // Type and state are changed together, so the event is a consistent release.
  e.key.state = SDL_RELEASED;
  const WindowInput in = TranslateWindowEvent(e);
  EXPECT_EQ(in.action, Action::kNone);
  EXPECT_TRUE(in.keys.empty());
}

TEST(WindowKeys, TextInputInCodePage437) {
  struct Case {
    const char* utf8;
    std::vector<Bytes> keys;
  };
  // Each character becomes one byte however long its UTF-8 form is. One without an equivalent is
  // dropped and its neighbours stay, so "é€à" gives 0x82 and 0x85.
  const Case cases[] = {
      {"a", {"a"}},
      {"Z", {"Z"}},
      {" ", {" "}},
      {"~", {"~"}},
      {"é", {"\x82"}},
      {"è", {"\x8a"}},
      {"ê", {"\x88"}},
      {"ç", {"\x87"}},
      {"£", {"\x9c"}},
      {"€", {}},             // no such character in code page 437
      {"ab", {"a", "b"}},    // a composed text: one key per character
      {"é€à", {"\x82", "\x85"}},
      {"\r", {}},            // Enter comes from its key event
      {"\x7f", {}},
  };
  for (const Case& k : cases) {
    const WindowInput in = TranslateWindowEvent(TextInput(k.utf8));
    EXPECT_EQ(in.action, Action::kNone) << k.utf8;
    EXPECT_EQ(in.keys, k.keys) << k.utf8;
  }
}

TEST(WindowKeys, ClosingTheWindowEndsTheRun) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(TranslateWindowEvent(quit).action, Action::kEnd);

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(TranslateWindowEvent(close).action, Action::kEnd);

  // Shares its event type with the close request, so only the inner event code can keep a repaint
  // from ending the run.
  SDL_Event expose{};
  expose.type = SDL_WINDOWEVENT;
  expose.window.event = SDL_WINDOWEVENT_EXPOSED;
  EXPECT_EQ(TranslateWindowEvent(expose).action, Action::kNone);
  EXPECT_TRUE(TranslateWindowEvent(expose).keys.empty());
}

}  // namespace
}  // namespace dai
