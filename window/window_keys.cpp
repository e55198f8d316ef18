/*
 * Translates one SDL event into either an action for the run or the keys to feed the converter.
 * Key-down events supply control codes and extended keys, while text events supply printable
 * characters; keeping the two apart stops a key press that raises both events from being entered
 * twice. No state is held between events, so the modifiers are read from each key event itself.
 */
#include "window/window_keys.h"

#include <optional>

#include "console/keys.h"

namespace dai {

namespace {

// Looks up the dedicated keys first, whatever Num Lock says, and the keypad only afterwards. A key
// in neither table yields nothing.
std::optional<SpecialKey> Extended(SDL_Keycode sym, Uint16 mod) {
  switch (sym) {
    case SDLK_UP: return SpecialKey::kUp;
    case SDLK_DOWN: return SpecialKey::kDown;
    case SDLK_LEFT: return SpecialKey::kLeft;
    case SDLK_RIGHT: return SpecialKey::kRight;
    case SDLK_HOME: return SpecialKey::kHome;
    case SDLK_END: return SpecialKey::kEnd;
    case SDLK_PAGEUP: return SpecialKey::kPageUp;
    case SDLK_PAGEDOWN: return SpecialKey::kPageDown;
    case SDLK_INSERT: return SpecialKey::kInsert;
    case SDLK_DELETE: return SpecialKey::kDelete;
    case SDLK_F1: return SpecialKey::kF1;
    case SDLK_F2: return SpecialKey::kF2;
    case SDLK_F3: return SpecialKey::kF3;
    case SDLK_F4: return SpecialKey::kF4;
    case SDLK_F5: return SpecialKey::kF5;
    case SDLK_F6: return SpecialKey::kF6;
    case SDLK_F7: return SpecialKey::kF7;
    case SDLK_F8: return SpecialKey::kF8;
    case SDLK_F9: return SpecialKey::kF9;
    case SDLK_F10: return SpecialKey::kF10;
    case SDLK_F11: return SpecialKey::kF11;
    case SDLK_F12: return SpecialKey::kF12;
    default: break;
  }
  // With Num Lock off the keypad is the cursor block; with it on, its digits
  // arrive as text.
  if (mod & KMOD_NUM) return std::nullopt;
  switch (sym) {
    case SDLK_KP_8: return SpecialKey::kUp;
    case SDLK_KP_2: return SpecialKey::kDown;
    case SDLK_KP_4: return SpecialKey::kLeft;
    case SDLK_KP_6: return SpecialKey::kRight;
    case SDLK_KP_7: return SpecialKey::kHome;
    case SDLK_KP_1: return SpecialKey::kEnd;
    case SDLK_KP_9: return SpecialKey::kPageUp;
    case SDLK_KP_3: return SpecialKey::kPageDown;
    case SDLK_KP_0: return SpecialKey::kInsert;
    case SDLK_KP_PERIOD: return SpecialKey::kDelete;
    default: return std::nullopt;
  }
}

WindowInput KeyDown(const SDL_Keysym& keysym) {
  WindowInput in;
  const SDL_Keycode sym = keysym.sym;
  const Uint16 mod = keysym.mod;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  // Ctrl+Pause is the PC's Ctrl+Break, hence the end of the run rather than a pause.
  if (sym == SDLK_PAUSE) {
    in.action = ctrl ? WindowInput::Action::kEnd : WindowInput::Action::kPause;
    return in;
  }
  // Must come before Extended, which ignores Alt and would pass F4 on as an ordinary function key.
  if (sym == SDLK_F4 && alt) {
    in.action = WindowInput::Action::kEnd;
    return in;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: in.keys.push_back("\r"); return in;
    case SDLK_BACKSPACE: in.keys.push_back("\b"); return in;
    case SDLK_TAB: in.keys.push_back("\t"); return in;
    case SDLK_ESCAPE: in.keys.push_back("\x1b"); return in;
    default: break;
  }
  // Ctrl+letter is its control code; Ctrl+Alt is AltGr on many layouts,
  // whose characters come as text.
  if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
    // Ctrl+C gives 'c' - 'a' + 1 = 3, as a string of one byte.
    in.keys.push_back(Bytes(1, static_cast<char>(sym - SDLK_a + 1)));
    return in;
  }
  // A plain letter or digit finds no entry here and leaves the keys empty; its character arrives
  // in a text event.
  if (const auto special = Extended(sym, mod)) in.keys.push_back(ExtendedKey(*special));
  return in;
}

// One text event may carry several characters, and each becomes a key of its own, in order.
WindowInput Text(const char* utf8) {
  WindowInput in;
  std::string_view rest(utf8);
  while (!rest.empty()) {
    char32_t c = 0;
    const size_t n = DecodeUtf8(rest, c);
    // A length of 0 has to end the loop, since removing nothing would repeat it forever; the keys
    // gathered so far are still returned.
    if (n == 0) break;
    rest.remove_prefix(n);
    // Control codes come from key events; text carries printable characters.
    if (c < 0x20 || c == 0x7F) continue;
    // A character for which CharacterKey yields no key is dropped, and the rest of the text goes
    // on.
    if (auto key = CharacterKey(c)) in.keys.push_back(std::move(*key));
  }
  return in;
}

}  // namespace

WindowInput TranslateWindowEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return {WindowInput::Action::kEnd, {}};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return {WindowInput::Action::kEnd, {}};
      return {};
    case SDL_KEYDOWN:
      return KeyDown(event.key.keysym);
    case SDL_TEXTINPUT:
      return Text(event.text.text);
    default:
      return {};
  }
}

}  // namespace dai
