// The machine-code listing parser: file 1 a DAI text holding the listing,
// file 2 the image. Fields end at a blank or a carriage return; the first
// field is the load address, later fields of one or two characters are data
// bytes, fields of three or four characters (the line addresses) are skipped.
#pragma once

#include <cstdint>

#include "app/state.h"

namespace dai {

// The nominal line of a listing: 4 address digits, 16 times a blank and 2
// digits, the carriage return. Lines and columns of the reports count in it.
inline constexpr int16_t kListingLineLength = 53;

// Reads the field after ReadPosition into FieldBuffer, converts it and counts
// its terminator in ConsumedCount.
void ReadListingField(State& s);
// Elements 1-4 of FieldBuffer into LoadAddress and CodeBase.
void ParseLoadAddress(State& s);
// Elements 1-2 into DataByte, written into file 2 at CodeBase + ByteCount;
// a field of 3 or 4 characters is skipped.
void ParseDataByte(State& s);
// DigitCode into DigitValue; a bad digit is reported from OutputRow, waited
// for, wiped, and counts as 15.
void HexDigitValue(State& s);

// What would stop the parse before its end: FieldBuffer holds at most a
// field of 4 characters and its terminator.
enum class ListingFault {
  kNone,
  kFieldTooLong,  // a field of 5 characters or more
  kNoLineEnd,     // the last field runs off the end of the file
  // Either of the two, with a line feed in the field: after a carriage
  // return, Windows line ends, which stage 1 turns into DAI ones; alone,
  // line ends that stage 1 leaves as they are.
  kWindowsLineEnd,
  kLoneLineFeed,
};

struct ListingScan {
  ListingFault fault = ListingFault::kNone;
  // The listing count of the byte named, as a report counts it but without
  // the 16-bit wrap of ConsumedCount, which a long listing passes.
  int32_t faultCount = 0;
  int32_t count = 0;  // the same count, of the fields read so far
  int32_t loadAddress = 0;
  int16_t byteCount = 0;
};

// Follows the whole parse on a copy of the state, as it stands before the
// first field (FieldBuffer's leftovers included), without reports or writes:
// the fault that would stop it, or the load address and byte count it gives.
ListingScan ScanListing(const State& s);

// The line and the column of a listing count, as the reports show them.
inline int32_t ListingLine(int32_t count) { return count / kListingLineLength + 1; }
inline int32_t ListingColumn(int32_t count) { return count % kListingLineLength; }

}  // namespace dai
