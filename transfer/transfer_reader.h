// Reading DAI-PC transfer files: the type code, the name block, the length of
// each block and the copy of a block into the image (file 1 the transfer
// file, file 2 the image).
#pragma once

#include <cstdint>

#include "app/state.h"
#include "image/sta_image.h"

namespace dai {

// The highest position ReadPosition can hold.
inline constexpr int32_t kLastReadPosition = 32767;

// Compares bytes 1 and 2 (one 16-bit value) with ExpectedTypeCode; a wrong code
// is reported from row 14 and waited for. ReadPosition is 1 afterwards.
void CheckTransferType(State& s);
// The name block: NameLength, TransferName, the name line on row 14 and the
// cursor two rows below it; ReadPosition on the last name byte.
void ReadTransferName(State& s);
// Advances ReadPosition by 3 and reads the big-endian length there.
void ReadBlockLength(State& s);
// Copies the block's BlockLength bytes to DAI BlockDestination on, then
// closes all files.
void CopyBlockToImage(State& s);

// The big-endian length field at `position` as BlockLength would hold it,
// read ahead without moving ReadPosition.
int16_t PeekBlockLength(State& s, int32_t position);
// One byte of a run into the image at a DAI address. At DAI FFFF the byte
// after it lies past the memory image, in the saved state's own data, which
// keeps its value instead of receiving the run's trailing 0.
void PutMemoryByte(State& s, int32_t daiAddress, int32_t byte);

}  // namespace dai
