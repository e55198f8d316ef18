/*
 * Reads a font one line at a time: ParseHexGlyph splits the line at the colon, and a fault in the
 * code or the digits rejects the whole line, so a caller never gets a half-filled glyph.
 */
#include "window/hex_font.h"

namespace dai {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<uint32_t> HexNumber(std::string_view digits) {
  uint32_t value = 0;
  for (char d : digits) {
    const int v = HexValue(d);
    if (v < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(v);
  }
  return value;
}

// Joins columns two by two from the left: 0180 has one column set in each of the two middle pairs,
// which gives 18.
uint8_t FoldWide(uint32_t wide) {
  uint8_t narrow = 0;
  for (int i = 0; i < 8; ++i) {
    if ((wide >> (14 - 2 * i)) & 3) narrow |= static_cast<uint8_t>(0x80 >> i);
  }
  return narrow;
}

}  // namespace

std::optional<HexGlyph> ParseHexGlyph(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
  const size_t colon = line.find(':');
  // HexNumber takes an empty string as 0, so a missing code is refused here; six digits at most
  // keep the value within 32 bits.
  if (colon == 0 || colon == std::string_view::npos || colon > 6) return std::nullopt;
  const auto code = HexNumber(line.substr(0, colon));
  const std::string_view digits = line.substr(colon + 1);
  if (!code || (digits.size() != 32 && digits.size() != 64)) return std::nullopt;
  const size_t perRow = digits.size() / 16;  // 2 or 4 hex digits
  HexGlyph glyph;
  glyph.code = static_cast<char32_t>(*code);
  for (size_t row = 0; row < 16; ++row) {
    const auto value = HexNumber(digits.substr(row * perRow, perRow));
    if (!value) return std::nullopt;
    glyph.rows[row] = perRow == 2 ? static_cast<uint8_t>(*value) : FoldWide(*value);
  }
  return glyph;
}

}  // namespace dai
