// Test files of the transfer conversions, built byte by byte in the tests: the
// transfer files themselves, bytes poked into a synthetic image, and the way
// from the title screen to a conversion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/bytes.h"
#include "tests/session.h"

namespace dai::test {

// One block: the big-endian length (the data's own unless told), one unread
// byte, the data, one more unread byte. The unread bytes hold 0xA5 so that a
// reader that used them would be seen.
inline std::string Block(const std::string& data, int declaredLength = -1) {
  const auto length = static_cast<uint16_t>(declaredLength < 0 ? data.size() : declaredLength);
  std::string out;
  out += static_cast<char>(length >> 8);
  out += static_cast<char>(length & 0xFF);
  out += '\xA5';
  out += data;
  out += '\xA5';
  return out;
}

// The type code, the name block and the blocks that follow it.
inline std::string TransferFile(char type, const std::string& name, const std::vector<std::string>& blocks) {
  std::string out(1, type);
  out += Block(name);
  for (const std::string& b : blocks) out += b;
  return out;
}

// A little-endian DAI address as a block's data.
inline std::string Address(uint16_t a) {
  return std::string{static_cast<char>(a & 0xFF), static_cast<char>(a >> 8)};
}

// The file offset of a DAI address.
inline size_t Offset(int32_t dai) { return static_cast<size_t>(kRamOffset + dai); }

inline void Poke(std::string& image, int32_t dai, const std::string& bytes) {
  image.replace(Offset(dai), bytes.size(), bytes);
}

// From the title screen through screens 1, 12 and 9 into a conversion, which
// then waits at its first key wait. `choice` is the key of screen 12.
inline void StartTransfer(Session& s, const std::string& choice, const std::string& source, const std::string& image) {
  s.Start();
  s.Type("x2");
  s.Type(choice);
  s.Type(source + "\r");
  s.Type(image + "\r");
}

}  // namespace dai::test
