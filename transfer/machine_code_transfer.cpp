/*
 * Copies a machine code program from a transfer file into the image, at the load address the file
 * carries. The shared ReadPosition moves from name to address to code, so the reader calls depend
 * on this order. All checks precede the copy.
 */
#include "transfer/machine_code_transfer.h"

#include "console/text.h"
#include "convert/util_image.h"
#include "dialog/file_pair.h"
#include "dialog/prompts.h"
#include "transfer/transfer_reader.h"

namespace dai {

using namespace literals;

void TransferMachineCode(State& s) {
  s.ConversionKind = 5;
  s.SourceKindWord = "'langage machine'";
  if (!AskAndOpenFiles(s)) return;
  s.ExpectedTypeCode = 0x31;
  s.TransferTypeWord = "'langage machine'";
  CheckTransferType(s);
  if (!s.LastKey.empty()) return;
  s.NameLabel = "du programme : ";
  ReadTransferName(s);
  if (!s.LastKey.empty()) return;

  // Block 2 holds the load address alone, whatever its length field says;
  // block 3 follows it at once.
  s.ReadPosition = Wrap16(s.ReadPosition + 5);
  if (RefuseCutShort(s, s.ReadPosition, s.ReadPosition + 1, " à l'adresse d'implantation du programme."_cp)) return;
  s.WordBuffer = s.files.Read16(1, s.ReadPosition);
  // Unsigned, so that 0x8000 loads at 32768 instead of a negative address.
  s.BlockDestination = static_cast<uint16_t>(s.WordBuffer);
  ReadBlockLength(s);
  if (RefuseBadBlock(s, s.ReadPosition, s.BlockLength, "du programme")) return;
  // 32-bit sum: 0xFFFF plus 2 bytes gives 0x10000, which 16 bits would wrap to 0.
  const int32_t last = s.BlockDestination + s.BlockLength - 1;
  if (last > kLastDaiAddress) {
    RefuseConversion(s, {" erreur, le programme finirait en #" + HexText32(last) + ", au-delà de #FFFF."_cp});
    return;
  }
  CopyBlockToImage(s);
  // The end shown is one past the last byte.
  ShowCodeAddresses(s, s.BlockDestination, s.BlockDestination + s.BlockLength);
  WaitForKey(s);
}

}  // namespace dai
