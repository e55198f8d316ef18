// The converter's state: every program-wide variable, with the width it has on
// the DAI converter's platform, in one record that every routine is handed.
// Each exists for the whole run; numbers start at 0 and strings empty.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/platform_error.h"

namespace dai {

// Stores a sum into a 16-bit variable modulo 65536, as the platform does.
constexpr int16_t Wrap16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// The largest value of a 16-bit variable: texts, listings and blocks hold
// at most this many bytes, and a read position goes no further.
inline constexpr int32_t kInt16Max = 32767;

// The one array of the converter: six 16-bit elements indexed 0 to 5; any
// other index is refused by the platform.
class FieldArray {
 public:
  int16_t& at(int32_t index) {
    if (index < 0 || index > 5) {
      throw PlatformError(ErrorNumber::kSubscriptOutOfRange, "array index out of range");
    }
    return elements_[index];
  }

 private:
  int16_t elements_[6] = {};
};

struct State {
  // Whatever the converter writes is on the disk before the console next
  // shows or waits for anything.
  State(Console& c, FileTable& f) : console(c), files(f) {
    c.SetBeforeStep([&f] { f.Flush(); });
  }

  // The platform services.
  Console& console;
  FileTable& files;

  // Run frame and menus.
  Bytes VersionText;
  int16_t MenuState = 0;
  int16_t ChoiceCount = 0;
  Bytes LastKey;
  int16_t MainMenuKeyCode = 0;
  int16_t TextMenuKeyCode = 0;
  int16_t TextKind = 0;
  Bytes TemplateHint;
  int16_t TransferMenuKeyCode = 0;

  // Constants, set once by InitConstants.
  int32_t RamImageOffset = 0;
  int32_t EditTextStart = 0;
  int32_t EditTextOffset = 0;
  int32_t EditTextPointers = 0;
  int32_t EditPointersOffset = 0;
  int32_t BasicAreaStart = 0;
  int32_t BasicAreaStartPointer = 0;
  int32_t BasicAreaSizePointer = 0;
  int32_t BasicProgramStartPointer = 0;
  int32_t VariableTableStartPointer = 0;
  int32_t VariableTableEndPointer = 0;
  int32_t BasicAreaSize = 0;
  int32_t BasicProgramStart = 0;

  // File-name screen and file pair.
  int16_t ConversionKind = 0;
  Bytes SourceKindWord;
  Bytes SourceName;
  Bytes DestinationName;
  int16_t OutputRow = 0;
  int16_t OutputColumn = 0;
  Bytes DestinationKindWord;
  Bytes RequiredExtension;
  Bytes NameToCheck;
  int16_t EntryLength = 0;
  int16_t NameError = 0;
  Bytes NameMessage;
  int32_t SourceLength = 0;
  int32_t DestinationLength = 0;
  Bytes MissingSourceName;
  Bytes MissingDestinationName;
  Bytes PluralSuffix;
  Bytes NameJoiner;
  Bytes VerbWord;

  // Windows text to DAI text.
  int16_t WordBuffer = 0;
  int16_t CrLfWord = 0;
  int16_t CrWord = 0;
  int16_t LfPending = 0;
  int16_t LineCount = 0;

  // Machine-code listing.
  int16_t ReadPosition = 0;
  FieldArray FieldBuffer;
  int16_t FieldLength = 0;
  int16_t CurrentChar = 0;
  int32_t LoadAddress = 0;
  int32_t CodeBase = 0;
  int16_t ByteCount = 0;
  int16_t ConsumedCount = 0;
  int16_t DigitCode = 0;
  int16_t DigitValue = 0;
  int16_t DigitIndex = 0;
  int16_t DataByte = 0;
  Bytes ReportTitle;
  Bytes ReportAdvice;
  int16_t ReportTitleWidth = 0;
  int16_t ReportAdviceWidth = 0;
  int16_t ListingLength = 0;
  int32_t FreeSpace = 0;
  Bytes WarningHeader;
  Bytes ModesLabel;
  Bytes Mode0Text;
  Bytes Modes12Text;
  Bytes Modes34Text;
  Bytes Modes56Text;
  int32_t Mode0Limit = 0;
  int32_t Modes12Limit = 0;
  int32_t Modes34Limit = 0;
  int32_t Modes56Limit = 0;

  // Transfer files.
  int16_t ExpectedTypeCode = 0;
  Bytes TransferTypeWord;
  Bytes NameLabel;
  int16_t BlockLength = 0;
  int32_t BlockDestination = 0;
  int16_t NameLength = 0;
  Bytes TransferName;
  int32_t VariableTableStart = 0;
  int32_t VariableTableEnd = 0;
  int16_t VariableType = 0;
  int16_t EntryHeader = 0;
  int16_t DataLength = 0;
  uint16_t TableFirstAddress = 0;
  uint16_t TableLastAddress = 0;
  Bytes CandidateName;
  uint16_t StorageAddress = 0;
};

}  // namespace dai
