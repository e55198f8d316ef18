#include "transfer/basic_transfer.h"

#include "console/text.h"
#include "dialog/file_pair.h"
#include "dialog/prompts.h"
#include "image/sta_image.h"
#include "transfer/transfer_reader.h"

namespace dai {

using namespace literals;

namespace {

// Everything that would stop the conversion half-way or leave it incomplete,
// known from the file before the program is written: a file that ends inside
// the program's length, a block too long for its 16-bit length or cut short
// by the end of the file, a table whose position ReadPosition cannot reach,
// and a program and table that would not fit below DAI FFFF. False when the
// transfer was refused.
bool TransferFits(State& s) {
  const int32_t programLengthAt = s.ReadPosition + 2;
  // Unlike the table's, the program's length must be there whole: without it
  // the pointers of an empty program would be written.
  if (RefuseCutShort(s, programLengthAt, programLengthAt + 1, " à la longueur du programme."_cp)) return false;
  const int32_t program = PeekBlockLength(s, programLengthAt);
  if (RefuseBadBlock(s, programLengthAt, program, "du programme")) return false;
  const int32_t tableLengthAt = programLengthAt + 4 + program;
  const Bytes tooFar = " erreur, la table des variables est au-delà de la position 32767"_cp;
  if (tableLengthAt > kInt16Max) {
    RefuseConversion(s, {tooFar, " du fichier, qui est trop long."});
    return false;
  }
  // A file that ends after the program reads an empty table: it converts.
  const int32_t table = PeekBlockLength(s, tableLengthAt);
  if (RefuseBadBlock(s, tableLengthAt, table, "de la table des variables")) return false;
  if (table > 0 && tableLengthAt + 2 > kInt16Max) {
    RefuseConversion(s, {tooFar, " du fichier, qui est trop long."});
    return false;
  }
  const int32_t last = s.BasicProgramStart + program + table - 1;
  if (last > kLastDaiAddress) {
    RefuseConversion(s, {" erreur, le programme et ses variables finiraient en "_cp + HexText32(last) +
                       ", au-delà de FFFF."_cp});
    return false;
  }
  return true;
}

}  // namespace

void TransferBasicProgram(State& s) {
  Console& con = s.console;
  s.ConversionKind = 3;
  s.SourceKindWord = "'BASIC'";
  if (!AskAndOpenFiles(s)) return;
  s.ExpectedTypeCode = 0x30;
  s.TransferTypeWord = "'BASIC'";
  CheckTransferType(s);
  if (!s.LastKey.empty()) return;
  s.NameLabel = "du programme : ";
  ReadTransferName(s);
  if (!s.LastKey.empty() || !TransferFits(s)) return;

  // The program, from BasicProgramStart on.
  s.ReadPosition = Wrap16(s.ReadPosition - 1);
  ReadBlockLength(s);
  const int32_t programLength = s.BlockLength;
  s.VariableTableStart = s.BasicProgramStart + programLength;
  s.BlockDestination = s.BasicProgramStart;
  CopyBlockToImage(s);
  con.EndRow();
  con.EndRow();
  con.PrintLine(" début : "_cp + HexText32(s.BlockDestination));
  con.PrintLine("   fin : " + HexText32(s.BlockDestination + programLength));

  // The variable table, right after it.
  ReopenFilePair(s);
  s.ReadPosition = Wrap16(s.ReadPosition - 1);
  ReadBlockLength(s);
  s.VariableTableEnd = s.VariableTableStart + s.BlockLength - 1;
  s.BlockDestination = s.VariableTableStart;
  CopyBlockToImage(s);

  // The five pointers, each 4-byte write covering the lower half of the next.
  ReopenFilePair(s);
  s.files.Write32(2, ImagePosition(s, s.BasicAreaStartPointer), s.BasicAreaStart);
  s.files.Write32(2, ImagePosition(s, s.BasicAreaSizePointer), s.BasicAreaSize);
  s.files.Write32(2, ImagePosition(s, s.BasicProgramStartPointer), s.BasicProgramStart);
  s.files.Write32(2, ImagePosition(s, s.VariableTableStartPointer), s.VariableTableStart);
  s.files.Write32(2, ImagePosition(s, s.VariableTableEndPointer), s.VariableTableEnd);
  s.files.CloseAll();

  con.EndRow();
  con.PrintLine(" La récupération dans MESS est obligatoire avant"_cp);
  con.PrintLine(" l'incorporation d'éventuelles variables."_cp);
  WaitForKey(s);
}

}  // namespace dai
