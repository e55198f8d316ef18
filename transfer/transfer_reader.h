// Reading DAI-PC transfer files: the type code, the name block, the length of
// each block and the copy of a block into the image (file 1 the transfer
// file, file 2 the image).
#pragma once

#include <cstdint>

#include "app/state.h"
#include "image/sta_image.h"

namespace dai {

// Compares bytes 1 and 2 (one 16-bit value) with ExpectedTypeCode; a wrong code
// is reported from row 14 and waited for. ReadPosition is 1 afterwards.
void CheckTransferType(State& s);
// The name block: NameLength, TransferName, the name line on row 14 and the
// cursor two rows below it; ReadPosition on the last name byte. A name that
// runs past the end of the file is refused from row 14 instead, and LastKey
// then holds the key that ended the refusal.
void ReadTransferName(State& s);
// Advances ReadPosition by 3 and reads the big-endian length there.
void ReadBlockLength(State& s);
// Copies the block's BlockLength bytes to DAI BlockDestination on, then
// closes all files.
void CopyBlockToImage(State& s);

// The big-endian length field at `position` as BlockLength would hold it,
// read ahead without moving ReadPosition.
int16_t PeekBlockLength(State& s, int32_t position);
// A block that cannot be copied whole is refused before anything is
// written: a length of 0x8000 or more, which BlockLength holds as negative,
// or a file cut short inside the length or the data, whose missing bytes
// would read as 0. `lengthAt` is the position of the block's length field,
// `content` what the block holds ("du programme"). True after the refusal.
bool RefuseBadBlock(State& s, int32_t lengthAt, int32_t length, const Bytes& content);
// A file that ends before position `last` is refused before anything is
// written: the count of the bytes `first` to `last` that are missing, then
// `where` on the second row (" à la fin du programme."). True after the
// refusal.
bool RefuseCutShort(State& s, int32_t first, int32_t last, const Bytes& where);

}  // namespace dai
