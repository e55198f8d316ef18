#include "transfer/variable_transfer.h"

#include "console/text.h"
#include "dialog/file_pair.h"
#include "dialog/prompts.h"
#include "image/sta_image.h"
#include "transfer/transfer_reader.h"

namespace dai {

using namespace literals;

void TransferVariable(State& s) {
  Console& con = s.console;
  s.ConversionKind = 4;
  s.SourceKindWord = "'variable'";
  if (!AskAndOpenFiles(s)) return;
  s.ExpectedTypeCode = 0x32;
  s.TransferTypeWord = "'variable BASIC'";
  CheckTransferType(s);
  if (!s.LastKey.empty()) return;
  s.NameLabel = "de la variable : ";
  ReadTransferName(s);
  if (!s.LastKey.empty()) return;

  // Block 2 is the type byte alone, whatever its length field says.
  s.ReadPosition = Wrap16(s.ReadPosition + 5);
  if (RefuseCutShort(s, s.ReadPosition, s.ReadPosition, " au type de la variable.")) return;
  s.VariableType = GetByte(s, 1, s.ReadPosition);
  if (s.VariableType == 0x00) {
    con.PrintLine(" type FPT");
  } else if (s.VariableType == 0x10 || s.VariableType == 0x20) {
    con.PrintLine(s.VariableType == 0x10 ? " type INT" : " type STR");
    // The name of an INT or STR variable carries a last character that the
    // table does not hold.
    s.NameLength = Wrap16(s.NameLength - 1);
  } else {
    con.PrintLine(" ce n'est pas un fichier data.");
    WaitForKey(s);
    return;
  }
  if (s.NameLength < 0) {
    RefuseConversion(s, {" erreur, le nom de la variable est vide."});
    return;
  }
  s.EntryHeader = Wrap16(s.VariableType + s.NameLength + 0x40);
  s.TransferName.resize(static_cast<size_t>(s.NameLength));

  const int32_t dataLengthAt = s.ReadPosition + 2;
  s.DataLength = PeekBlockLength(s, dataLengthAt);
  s.ReadPosition = Wrap16(s.ReadPosition + 4);
  if (RefuseBadBlock(s, dataLengthAt, s.DataLength, "des données de la variable"_cp)) return;

  const std::optional<int32_t> entry = FindVariableEntry(s);
  if (!entry) {
    RefuseConversion(s, {" erreur, cette variable est absente de la table des variables de l'image."});
    return;
  }
  const int32_t sizeNibble = GetByte(s, 2, ImagePosition(s, *entry + s.NameLength + 1)) & 0x0F;
  if (sizeNibble != 2) {
    con.Print(" erreur, une adresse est dans 2 octets et non dans ");
    con.PrintNumber(sizeNibble);
    con.EndRow();
    WaitForKey(s);
    return;
  }
  s.StorageAddress = ReadImageAddress(s, *entry + s.NameLength + 2);
  if (s.StorageAddress == 0) {
    con.PrintLine(" erreur, le fichier image ne semble pas être issu"_cp);
    con.PrintLine(" d'un fichier BASIC,");
    con.PrintLine(" ou les variables n'ont pas été initialisées."_cp);
    WaitForKey(s);
    return;
  }
  const int32_t last = s.StorageAddress + 1 + s.DataLength;
  if (s.DataLength > 0 && last > kLastDaiAddress) {
    RefuseConversion(s, {" erreur, les données de la variable finiraient en "_cp + HexText32(last) +
                       ", au-delà de FFFF."_cp});
    return;
  }

  // The first two bytes of the storage are the DAI's own; the data follows.
  int32_t k = 1;
  for (; k <= s.DataLength; ++k) {
    s.OutputColumn = Wrap16(k);
    PutImageByte(s, ImagePosition(s, s.StorageAddress + 1 + k), GetByte(s, 1, s.ReadPosition + k));
  }
  s.OutputColumn = Wrap16(k);
  WaitForKey(s);
}

std::optional<int32_t> FindVariableEntry(State& s) {
  s.TableFirstAddress = ReadImageAddress(s, s.VariableTableStartPointer);
  s.TableLastAddress = ReadImageAddress(s, s.VariableTableEndPointer);
  // An entry ends with its size byte and 2-byte storage address: one that
  // would run past DAI FFFF, into the saved state's own data, is no match.
  for (int32_t h = s.TableFirstAddress; h <= s.TableLastAddress && h + s.NameLength + 3 <= kLastDaiAddress; ++h) {
    if (GetByte(s, 2, ImagePosition(s, h)) != s.EntryHeader) continue;
    s.CandidateName.clear();
    for (int32_t i = 1; i <= s.NameLength; ++i) {
      s.CandidateName += static_cast<char>(GetByte(s, 2, ImagePosition(s, h + i)));
    }
    if (s.CandidateName == s.TransferName) return h;
  }
  return std::nullopt;
}

}  // namespace dai
