/*
 * Turns one wide-character read from ncurses into a TermKey. The read's status picks the path,
 * because the same number can be a character or a key code: characters go through the code page
 * 437 lookup, key codes through a table of special keys. Whatever neither path knows comes back as
 * a default TermKey of kind kNone.
 */
#include "terminal/term_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include "console/keys.h"

namespace dai {

namespace {

TermKey Key(Bytes bytes) { return TermKey{TermKey::Kind::kKey, std::move(bytes)}; }
TermKey Extended(SpecialKey key) { return Key(ExtendedKey(key)); }

TermKey DecodeCharacter(uint32_t c) {
  switch (c) {
    case 3:  // Ctrl+C: the terminal's Ctrl+Break
      return TermKey{TermKey::Kind::kBreak, {}};
    case 127:  // what most terminals send for Backspace
      return Key(Bytes(1, '\b'));
    default:
      break;
  }
  // Codes 3 and 127 must be caught before this lookup, which would otherwise decide what they
  // become.
  if (auto key = CharacterKey(static_cast<char32_t>(c))) return Key(*key);
  return {};
}

TermKey DecodeKeyCode(uint32_t code) {
  if (code >= static_cast<uint32_t>(KEY_F(1)) && code <= static_cast<uint32_t>(KEY_F(12))) {
    const int n = static_cast<int>(code) - KEY_F(1);
    // Needs kF1 to kF12 to be consecutive enumerators: KEY_F(11) gives n = 10, hence kF11. The
    // scan codes themselves jump from 68 for F10 to 133 for F11, so the offset can't be added to
    // them.
    return Extended(static_cast<SpecialKey>(static_cast<int>(SpecialKey::kF1) + n));
  }
  switch (code) {
    case KEY_BACKSPACE: return Key(Bytes(1, '\b'));
    case KEY_ENTER: return Key(Bytes(1, '\r'));
    case KEY_UP: return Extended(SpecialKey::kUp);
    case KEY_DOWN: return Extended(SpecialKey::kDown);
    case KEY_LEFT: return Extended(SpecialKey::kLeft);
    case KEY_RIGHT: return Extended(SpecialKey::kRight);
    // The keypad's corner keys are Home, Page Up, End and Page Down.
    case KEY_HOME: case KEY_A1: return Extended(SpecialKey::kHome);
    case KEY_END: case KEY_C1: return Extended(SpecialKey::kEnd);
    case KEY_PPAGE: case KEY_A3: return Extended(SpecialKey::kPageUp);
    case KEY_NPAGE: case KEY_C3: return Extended(SpecialKey::kPageDown);
    case KEY_IC: return Extended(SpecialKey::kInsert);
    case KEY_DC: return Extended(SpecialKey::kDelete);
    case KEY_RESIZE: return TermKey{TermKey::Kind::kResize, {}};
    default: return {};
  }
}

}  // namespace

TermKey DecodeTermKey(int status, uint32_t value) {
  if (status == OK) return DecodeCharacter(value);
  if (status == KEY_CODE_YES) return DecodeKeyCode(value);
  return {};
}

}  // namespace dai
