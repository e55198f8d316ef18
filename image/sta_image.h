// STA images as the converter sees them: byte arrays in which DAI address A
// lies at file offset RamImageOffset + A. Single bytes of every file go
// through the 2-byte values of the file services.
#pragma once

#include <cstdint>

#include "app/state.h"

namespace dai {

// The highest address of the DAI's memory; the image's own data follows it.
inline constexpr int32_t kLastDaiAddress = 0xFFFF;

// The byte at 1-based position P: the low byte of the 2-byte value there;
// 0 past the end of the file.
int16_t GetByte(State& s, int file, int32_t position);
// Writes B at P and 0 at P + 1: a run of writes leaves one 0 after its last byte.
void PutByte(State& s, int file, int32_t position, int32_t byte);
// PutByte into the image (file 2) at `position`. Where that is DAI FFFF the
// byte after it lies past the memory image, in the saved state's own data,
// and keeps its value instead of taking the run's trailing 0.
void PutImageByte(State& s, int32_t position, int32_t byte);
// The 1-based position of DAI address A in an image.
int32_t ImagePosition(const State& s, int32_t daiAddress);
// The unsigned 16-bit address stored little-endian at DAI address A of file 2.
uint16_t ReadImageAddress(State& s, int32_t daiAddress);

}  // namespace dai
