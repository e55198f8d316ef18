#include "transfer/transfer_reader.h"

#include <algorithm>

#include "console/text.h"
#include "dialog/prompts.h"
#include "image/sta_image.h"

namespace dai {

using namespace literals;

void CheckTransferType(State& s) {
  Console& con = s.console;
  s.LastKey.clear();
  s.ReadPosition = 1;
  const int16_t code = s.files.Read16(1, s.ReadPosition);
  if (code == s.ExpectedTypeCode) return;
  con.Locate(14, 1);
  IndentedLine(con, 10, " Le fichier " + s.SourceName);
  IndentedLine(con, 10, " n'est pas un fichier " + s.TransferTypeWord);
  IndentedLine(con, 10, "     le code doit être &H"_cp + HexText16(s.ExpectedTypeCode));
  IndentedLine(con, 10, "                et non &H" + HexText16(code));
  con.EndRow();
  WaitForKey(s);
}

void ReadTransferName(State& s) {
  Console& con = s.console;
  s.ReadPosition = Wrap16(s.ReadPosition + 1);
  const int32_t nameLengthAt = s.ReadPosition;
  s.NameLength = Wrap16(256 * GetByte(s, 1, s.ReadPosition) + GetByte(s, 1, s.ReadPosition + 1));
  s.ReadPosition = Wrap16(s.ReadPosition + 1);
  s.TransferName.clear();
  // The loop counts in the shared counter, which ends one past the count.
  int32_t i = 1;
  for (; i <= s.NameLength; ++i) {
    s.OutputColumn = Wrap16(i);
    s.TransferName += static_cast<char>(GetByte(s, 1, s.ReadPosition + 1 + i));
  }
  s.OutputColumn = Wrap16(i);
  s.ReadPosition = Wrap16(s.ReadPosition + s.NameLength + 1);
  for (int n = 0; n < 4; ++n) con.EndRow();
  // A name cut short would show its missing bytes as 0: the refusal takes the
  // name line's place.
  if (RefuseBadBlock(s, nameLengthAt, s.NameLength, "du nom")) return;
  con.PrintLine("Nom " + s.NameLabel + s.TransferName);
  con.EndRow();
}

void ReadBlockLength(State& s) {
  s.ReadPosition = Wrap16(s.ReadPosition + 3);
  s.BlockLength = PeekBlockLength(s, s.ReadPosition);
}

void CopyBlockToImage(State& s) {
  const int32_t length = s.BlockLength;
  const int32_t destination = s.BlockDestination;
  s.ReadPosition = Wrap16(s.ReadPosition + 2);
  int32_t i = 1;
  for (; i <= length; ++i) {
    s.OutputColumn = Wrap16(i);
    PutImageByte(s, ImagePosition(s, destination + i - 1), GetByte(s, 1, s.ReadPosition + i));
  }
  s.OutputColumn = Wrap16(i);
  if (length >= 1) s.ReadPosition = Wrap16(s.ReadPosition + length);
  s.files.CloseAll();
}

int16_t PeekBlockLength(State& s, int32_t position) {
  return Wrap16(256 * GetByte(s, 1, position) + GetByte(s, 1, position + 1));
}

bool RefuseBadBlock(State& s, int32_t lengthAt, int32_t length, const Bytes& content) {
  if (length < 0) {
    RefuseConversion(s, {" erreur, un bloc du fichier dépasse 32767 octets."_cp});
    return true;
  }
  // A file that ends between the length's two bytes would read a length
  // whose low byte is 0; one that ends before them reads 0, as it may.
  const Bytes where = " à la longueur "_cp + content + ".";
  if (s.files.Length(1) == lengthAt && RefuseCutShort(s, lengthAt + 1, lengthAt + 1, where)) return true;
  // The framing byte after the data is never read, so a file may end without it.
  return RefuseCutShort(s, lengthAt + 3, lengthAt + 2 + length, " à la fin "_cp + content + ".");
}

bool RefuseCutShort(State& s, int32_t first, int32_t last, const Bytes& where) {
  // Only the bytes from `first` on count: those before belong to what was
  // read already or are never read.
  const int32_t missing = last - std::max(s.files.Length(1), first - 1);
  if (missing <= 0) return false;
  RefuseConversion(s, {" erreur, le fichier est incomplet : il manque" + NumberText(missing) +
                           (missing > 1 ? " octets" : " octet"),
                       where});
  return true;
}

}  // namespace dai
