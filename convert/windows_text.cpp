#include "convert/windows_text.h"

#include "dialog/file_names.h"
#include "dialog/file_pair.h"
#include "dialog/prompts.h"

namespace dai {

using namespace literals;

void ConvertWindowsText(State& s) {
  Console& con = s.console;
  s.ConversionKind = 1;
  s.SourceKindWord = "'windows'";
  s.LastKey.clear();
  AskFileNames(s);

  // Two names of one file (a case-blind file system, a path prefix, a link)
  // would empty the source before it is read: refused like equal names.
  if (s.SourceName == s.DestinationName || s.files.SameFile(s.SourceName, s.DestinationName)) {
    con.Locate(18, 1);
    con.PrintLine(" Erreur, les deux fichiers portent le même nom."_cp);
    WaitForKey(s);
    return;
  }
  s.CrLfWord = 0x0A0D;
  s.CrWord = 0x000D;
  s.LfPending = 0;
  s.LineCount = 0;
  if (!OpenFilePairOrRefuse(s)) return;
  ReportMissingFiles(s);
  if (!s.LastKey.empty()) return;
  if (RefuseLongSource(s)) return;

  const int32_t length = s.files.Length(1);

  s.files.Empty(2);
  for (int32_t i = 1; i <= length; ++i) {
    s.OutputColumn = static_cast<int16_t>(i);
    s.WordBuffer = s.files.Read16(1, i);
    if (s.WordBuffer == s.CrLfWord) {
      s.files.Write16(2, i - s.LineCount, s.CrWord);
      s.LineCount = Wrap16(s.LineCount + 1);
      s.LfPending = 1;
    } else if (s.LfPending == 0) {
      // Each write's high byte 0 is overwritten by the next one; the last
      // one stays as the final 0 of the DAI text.
      s.files.Write16(2, i - s.LineCount, static_cast<int16_t>(s.WordBuffer & 0xFF));
    } else {
      s.LfPending = 0;
    }
  }
  s.files.CloseAll();

  s.PluralSuffix = s.LineCount == 0 ? Bytes() : Bytes("s");
  con.Locate(18, 1);
  con.Print(" ");
  con.PrintNumber(s.LineCount);
  con.PrintLine(" ligne" + s.PluralSuffix + " traitée"_cp + s.PluralSuffix + ".");
  WaitForKey(s);
}

}  // namespace dai
