// Byte strings for the tests: written as hexadecimal or repeated, a synthetic
// STA image, and the differences of two files as text for a failure message.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace dai::test {

// "41 0D 0A" -> the three bytes; blanks between the pairs are optional.
inline std::string FromHex(std::string_view hex) {
  std::string out;
  int high = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  return out;
}

inline std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The file offset of DAI 0x0000 in an image.
inline constexpr int32_t kRamOffset = 0x14175;
// The memory image ends at offset 0x24174; a few bytes of the saved state follow.
inline constexpr size_t kImageSize = 0x24175 + 0x20;

// A stand-in for a template image: bytes of a repeating pattern, none of
// them 0, so that every changed byte and every written 0 shows.
inline std::string PatternImage(size_t size = kImageSize) {
  std::string image(size, '\0');
  for (size_t i = 0; i < size; ++i) image[i] = static_cast<char>(1 + (i * 37 + i / 251) % 255);
  return image;
}

// The differences of two files, offset by offset (at most 16 listed); empty
// when they are the same.
inline std::string ByteChanges(const std::string& expected, const std::string& actual) {
  std::string out;
  if (expected.size() != actual.size()) {
    out += "length " + std::to_string(expected.size()) + " -> " + std::to_string(actual.size()) + "; ";
  }
  int listed = 0;
  for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    if (expected[i] == actual[i]) continue;
    if (++listed > 16) {
      out += "...";
      break;
    }
    char line[64];
    std::snprintf(line, sizeof line, "0x%zX: %02X -> %02X; ", i, static_cast<uint8_t>(expected[i]),
                  static_cast<uint8_t>(actual[i]));
    out += line;
  }
  return out;
}

}  // namespace dai::test
