// Number text and hexadecimal text as the console prints them.
#pragma once

#include <cstdint>

#include "console/cp437.h"

namespace dai {

// Decimal text with a leading blank when zero or positive, "-" when negative.
Bytes NumberText(int32_t value);
// A printed number item: the number text followed by one blank.
Bytes NumberItem(int32_t value);
// Upper-case hexadecimal without leading zeros; negatives as two's complement
// in 4 digits (16-bit) or 8 digits (32-bit).
Bytes HexText16(int16_t value);
Bytes HexText32(int32_t value);
// The one-character text of a character code; a code outside 0-255 is refused.
Bytes Chr(int32_t code);

}  // namespace dai
