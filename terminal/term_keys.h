// What the terminal front end makes of one result of ncurses' get_wch: a key
// to queue (a code page 437 byte, or 0 and a PC scan code), the end of the run
// (Ctrl+C stands for Ctrl+Break), a change of the terminal's size, or nothing.
// Pure, so that the tests can feed it without a terminal.
#pragma once

#include <cstdint>

#include "console/cp437.h"

namespace dai {

struct TermKey {
  enum class Kind { kNone, kKey, kBreak, kResize };
  Kind kind = Kind::kNone;
  Bytes key;  // for kKey
  bool operator==(const TermKey&) const = default;
};

// `status` and `value` as get_wch returns them: OK and a character,
// KEY_CODE_YES and a key code, or ERR.
TermKey DecodeTermKey(int status, uint32_t value);

}  // namespace dai
