/*
 * Builds the console's decimal, hexadecimal and one-character texts; the hexadecimal pair shares
 * one digit loop.
 */
#include "console/text.h"

#include "console/platform_error.h"

namespace dai {

namespace {
Bytes Hex(uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  Bytes out;
  // Tests after the first digit, so 0 gives "0" and not an empty text.
  do {
    out.insert(out.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return out;
}
}  // namespace

Bytes NumberText(int32_t value) {
  Bytes digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

Bytes NumberItem(int32_t value) { return NumberText(value) + " "; }

// Widening through uint16_t keeps -1 at FFFF; sign extension would give FFFFFFFF.
Bytes HexText16(int16_t value) { return Hex(static_cast<uint16_t>(value)); }

Bytes HexText32(int32_t value) { return Hex(static_cast<uint32_t>(value)); }

Bytes Chr(int32_t code) {
  if (code < 0 || code > 255) {
    throw PlatformError(ErrorNumber::kIllegalFunctionCall, "character code out of range");
  }
  return Bytes(1, static_cast<char>(code));
}

}  // namespace dai
