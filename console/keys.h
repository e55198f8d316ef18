// Keys as the console queues them, shared by every front end: an ordinary key
// is its code page 437 byte; an extended key is a 0 byte then its PC scan code.
#pragma once

#include <optional>

#include "console/cp437.h"

namespace dai {

enum class SpecialKey {
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
};

// The PC scan code of an extended key (Up 72, F1 59, F12 134 ...).
int ScanCode(SpecialKey key);
// The queued form of an extended key: 0 then the scan code.
Bytes ExtendedKey(SpecialKey key);
// The queued form of a typed character, or nothing when code page 437 has no
// such character.
std::optional<Bytes> CharacterKey(char32_t c);

}  // namespace dai
