/*
 * Turns DAI addresses into 1-based file positions and builds byte access on 2-byte reads and
 * writes. A run of PutByte calls must go upwards, since each call zeroes the byte that the next
 * one fills.
 */
#include "image/sta_image.h"

namespace dai {

int16_t GetByte(State& s, int file, int32_t position) {
  // The mask keeps the result within 0 to 255, so FF gives 255, not -1.
  return static_cast<int16_t>(s.files.Read16(file, position) & 0xFF);
}

void PutByte(State& s, int file, int32_t position, int32_t byte) {
  s.files.Write16(file, position, static_cast<int16_t>(byte & 0xFF));
}

void PutImageByte(State& s, int32_t position, int32_t byte) {
  if (position != ImagePosition(s, kLastDaiAddress)) {
    PutByte(s, 2, position, byte);
    return;
  }
  // Alone, so that the byte after it is neither written nor read.
  s.files.Write8(2, position, static_cast<uint8_t>(byte));
}

int32_t ImagePosition(const State& s, int32_t daiAddress) { return s.RamImageOffset + daiAddress + 1; }

uint16_t ReadImageAddress(State& s, int32_t daiAddress) {
  return static_cast<uint16_t>(s.files.Read16(2, ImagePosition(s, daiAddress)));
}

}  // namespace dai
