/*
 * Turns keys into queued bytes: extended keys take a scan code from a switch, typed characters
 * pass control codes through before trying code page 437.
 */
#include "console/keys.h"

namespace dai {

int ScanCode(SpecialKey key) {
  switch (key) {
    case SpecialKey::kUp: return 72;
    case SpecialKey::kDown: return 80;
    case SpecialKey::kLeft: return 75;
    case SpecialKey::kRight: return 77;
    case SpecialKey::kHome: return 71;
    case SpecialKey::kEnd: return 79;
    case SpecialKey::kPageUp: return 73;
    case SpecialKey::kPageDown: return 81;
    case SpecialKey::kInsert: return 82;
    case SpecialKey::kDelete: return 83;
    case SpecialKey::kF11: return 133;
    case SpecialKey::kF12: return 134;
    default:  // F1 to F10 are consecutive
      // Needs kF1 to kF10 to stay adjacent in the enum: kF3 gives 59 + 2 = 61.
      return 59 + (static_cast<int>(key) - static_cast<int>(SpecialKey::kF1));
  }
}

Bytes ExtendedKey(SpecialKey key) { return Bytes{'\0', static_cast<char>(ScanCode(key))}; }

std::optional<Bytes> CharacterKey(char32_t c) {
  // Control keys (Enter, Tab, Escape, Ctrl+letter) keep their ASCII code.
  if (c >= 1 && c < 0x20) return Bytes(1, static_cast<char>(c));
  if (c == 0x7F) return Bytes(1, '\x7f');
  // Byte 0 is refused because a leading 0 marks an extended key.
  if (auto b = UnicodeToCp437(c); b && *b != 0) return Bytes(1, static_cast<char>(*b));
  return std::nullopt;
}

}  // namespace dai
