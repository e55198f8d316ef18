#include "convert/edit_image.h"

#include "dialog/file_pair.h"
#include "dialog/prompts.h"
#include "image/sta_image.h"

namespace dai {

using namespace literals;

void CopyTextToEditImage(State& s) {
  Console& con = s.console;
  s.ConversionKind = 2;
  s.SourceKindWord = "'DAI'";
  if (!AskAndOpenFiles(s)) return;
  // A longer text could only be copied in part, without its pointers.
  if (RefuseLongSource(s)) return;

  const int32_t length = s.files.Length(1);
  for (int32_t k = 1; k <= length; ++k) {
    s.OutputColumn = static_cast<int16_t>(k);
    s.WordBuffer = GetByte(s, 1, k);
    PutByte(s, 2, s.EditTextOffset + k, s.WordBuffer);
  }
  // Start and end address of the text, low byte first; the 0 of the last
  // write lands on DAI 0x00A6.
  const int32_t last = s.EditTextStart + length - 1;
  PutByte(s, 2, s.EditPointersOffset + 1, s.EditTextStart & 0xFF);
  PutByte(s, 2, s.EditPointersOffset + 2, s.EditTextStart / 256);
  PutByte(s, 2, s.EditPointersOffset + 3, last & 0xFF);
  PutByte(s, 2, s.EditPointersOffset + 4, last / 256);

  con.Locate(18, 1);
  con.Print(" Vous pouvez récupérer "_cp);
  con.Print(s.DestinationName);
  con.PrintLine(" dans MESS.");
  s.files.CloseAll();
  WaitForKey(s);
}

}  // namespace dai
