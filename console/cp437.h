// Code page 437: the glyphs of the console and the encoding of every text the
// converter stores, shows or uses as a file name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dai {

// Byte strings: every text of the converter is a sequence of code page 437 bytes.
using Bytes = std::string;

// The Unicode character of each byte, with the pictures of 0x01-0x1F and 0x7F.
extern const std::array<char32_t, 256> kCp437ToUnicode;

char32_t Cp437ToUnicode(uint8_t byte);
// The byte whose glyph is `c`, or nothing when code page 437 has no such glyph.
std::optional<uint8_t> UnicodeToCp437(char32_t c);

// UTF-8 <-> code page 437 text. Characters without a code page 437 form are
// dropped by Utf8ToCp437 (a key that cannot be typed on the DAI side).
std::string Cp437ToUtf8(std::string_view bytes);
Bytes Utf8ToCp437(std::string_view utf8);

// Decodes one UTF-8 character from the front of `utf8`; returns the number of
// bytes it takes (0 when the sequence is incomplete), and U+FFFD when invalid.
size_t DecodeUtf8(std::string_view utf8, char32_t& out);
void AppendUtf8(std::string& out, char32_t c);

namespace literals {
// The converter's own texts are written in UTF-8 in the source and stored as
// code page 437 bytes: " écran 0"_cp.
inline Bytes operator""_cp(const char* text, size_t length) {
  return Utf8ToCp437(std::string_view(text, length));
}
}  // namespace literals

}  // namespace dai
