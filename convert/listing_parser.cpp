#include "convert/listing_parser.h"

#include "console/text.h"
#include "dialog/prompts.h"
#include "image/sta_image.h"

namespace dai {

using namespace literals;

namespace {

constexpr int16_t kBlank = 0x20;
constexpr int16_t kCarriageReturn = 0x0D;
constexpr int16_t kLineFeed = 0x0A;
// Characters a field may hold before its terminator: FieldBuffer has room
// for them and the terminator at indices 1 to 5.
constexpr int16_t kFieldCharacters = 4;

// The real pass (scan == nullptr) reports bad digits and writes the code; the
// scan only follows it, and notes the fault that would stop it.

void ReportBadDigit(State& s) {
  Console& con = s.console;
  const int row = s.OutputRow;
  con.SetColours(14, 4);
  con.Locate(row, s.OutputColumn);
  s.ReportTitle = "TRAITEMENT DES ERREURS DE SAISIE DE LA LISTE DE CODES";
  s.ReportTitleWidth = Wrap16(static_cast<int32_t>(s.ReportTitle.size()) + 10);
  IndentedLine(con, 10, s.ReportTitle);
  con.EndRow();
  con.Blanks(10);
  con.Print("valeur hors 0/F = &H");
  con.Print(HexText16(s.DigitCode));
  con.Print(" caractère erroné ("_cp);
  // Printed as it is: a control character acts on the console.
  con.Print(Chr(s.DigitCode));
  con.PrintLine(")");
  con.Blanks(10);
  con.Print("ligne");
  con.PrintNumber(ListingLine(s.ConsumedCount));
  con.Print(" octet");
  con.PrintNumber(ListingColumn(s.ConsumedCount));
  con.PrintLine("/ 53 octets par ligne");
  s.ReportAdvice = "Veuillez noter ces valeurs pour corriger la liste initiale";
  s.ReportAdviceWidth = Wrap16(static_cast<int32_t>(s.ReportAdvice.size()) + 10);
  IndentedLine(con, 10, s.ReportAdvice);
  con.SetColours(15, 2);
  WaitForKey(s);

  // Every report covers the same rows, so the end screen finds them blank.
  con.Locate(row, s.OutputColumn);
  con.Blanks(s.ReportTitleWidth);
  con.EndRow();
  con.EndRow();
  con.Blanks(s.ReportTitleWidth);
  con.EndRow();
  con.Blanks(s.ReportTitleWidth);
  con.EndRow();
  con.Blanks(s.ReportAdviceWidth);
  con.EndRow();
  con.Blanks(s.ReportAdviceWidth);
  con.EndRow();
  con.Locate(row, s.OutputColumn);
}

void DigitValueOf(State& s, ListingScan* scan) {
  s.ConsumedCount = Wrap16(s.ConsumedCount + 1);
  if (s.DigitCode >= 0x30 && s.DigitCode <= 0x39) {
    s.DigitValue = static_cast<int16_t>(s.DigitCode - 0x30);
  } else if (s.DigitCode >= 0x41 && s.DigitCode <= 0x46) {
    s.DigitValue = static_cast<int16_t>(s.DigitCode - 0x37);
  } else {
    s.DigitValue = 15;
    if (!scan) ReportBadDigit(s);
  }
}

void LoadAddressOf(State& s, ListingScan* scan) {
  for (s.DigitIndex = 1; s.DigitIndex <= 4; ++s.DigitIndex) {
    s.DigitCode = s.FieldBuffer.at(s.DigitIndex);
    DigitValueOf(s, scan);
    s.FieldBuffer.at(s.DigitIndex) = s.DigitValue;
    s.LoadAddress += static_cast<int32_t>(s.DigitValue) << (4 * (4 - s.DigitIndex));
    s.CodeBase = s.RamImageOffset + s.LoadAddress;
  }
}

void DataByteOf(State& s, ListingScan* scan) {
  s.DataByte = 0;
  if (s.FieldLength > 3) {
    s.ConsumedCount = Wrap16(s.ConsumedCount + 4);
    return;
  }
  for (s.DigitIndex = 1; s.DigitIndex <= 2; ++s.DigitIndex) {
    s.DigitCode = s.FieldBuffer.at(s.DigitIndex);
    DigitValueOf(s, scan);
    s.FieldBuffer.at(s.DigitIndex) = s.DigitValue;
    s.DataByte = static_cast<int16_t>(s.DataByte + (s.DigitValue << (4 * (2 - s.DigitIndex))));
  }
  s.ByteCount = Wrap16(s.ByteCount + 1);
  if (scan) return;
  PutImageByte(s, s.CodeBase + s.ByteCount, s.DataByte);
}

// Before the next byte of a field is read in the scan: true, with the fault
// noted, when the field can no longer end within FieldBuffer: it holds 5
// characters already, or the file has no byte left to end it.
bool FieldCannotEnd(State& s, ListingScan& scan, int32_t first) {
  const bool full = s.FieldLength > kFieldCharacters;
  const bool atEnd = s.ReadPosition >= s.ListingLength;
  if (!full && !atEnd) return false;
  for (int16_t k = 1; k <= s.FieldLength; ++k) {
    if (s.FieldBuffer.at(k) == kLineFeed) {
      const int32_t before = first + k - 2;  // the file position before the line feed
      const bool afterReturn = before >= 1 && GetByte(s, 1, before) == kCarriageReturn;
      scan.fault = afterReturn ? ListingFault::kWindowsLineEnd : ListingFault::kLoneLineFeed;
      scan.faultCount = scan.count + k;
      return true;
    }
  }
  if (atEnd) {
    // Named where the line end is missing: on the closing 0 of the text, or
    // after the last byte of a file without one.
    const int32_t end = GetByte(s, 1, s.ListingLength) == 0 ? s.ListingLength : s.ListingLength + 1;
    scan.fault = ListingFault::kNoLineEnd;
    scan.faultCount = scan.count + end - first + 1;
  } else {
    scan.fault = ListingFault::kFieldTooLong;
    scan.faultCount = scan.count + kFieldCharacters + 1;
  }
  return true;
}

// False when the scan stops on a fault.
bool ReadField(State& s, ListingScan* scan) {
  const int16_t countBefore = s.ConsumedCount;
  const int32_t first = s.ReadPosition + 1;
  s.FieldLength = 0;
  do {
    if (scan && FieldCannotEnd(s, *scan, first)) return false;
    s.ReadPosition = Wrap16(s.ReadPosition + 1);
    s.CurrentChar = GetByte(s, 1, s.ReadPosition);
    s.FieldLength = Wrap16(s.FieldLength + 1);
    s.FieldBuffer.at(s.FieldLength) = s.CurrentChar;
  } while (s.CurrentChar != kBlank && s.CurrentChar != kCarriageReturn);
  if (s.LoadAddress == 0) {
    LoadAddressOf(s, scan);
  } else {
    DataByteOf(s, scan);
  }
  s.ConsumedCount = Wrap16(s.ConsumedCount + 1);
  // A field adds at most 5 to the count, so its 16-bit difference is exact.
  if (scan) scan->count += static_cast<uint16_t>(s.ConsumedCount - countBefore);
  return true;
}

}  // namespace

void ReadListingField(State& s) { ReadField(s, nullptr); }
void ParseLoadAddress(State& s) { LoadAddressOf(s, nullptr); }
void ParseDataByte(State& s) { DataByteOf(s, nullptr); }
void HexDigitValue(State& s) { DigitValueOf(s, nullptr); }

ListingScan ScanListing(const State& s) {
  State copy(s);
  ListingScan scan;
  scan.count = s.ConsumedCount;
  do {
    if (!ReadField(copy, &scan)) return scan;
  } while (copy.ReadPosition < copy.ListingLength - 1);
  scan.loadAddress = copy.LoadAddress;
  scan.byteCount = copy.ByteCount;
  return scan;
}

}  // namespace dai
