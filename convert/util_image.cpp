/*
 * Takes a machine-code listing through three steps that share one State: check, convert, report.
 * The files are opened first, then the whole listing is scanned, and a refusal ends the run while
 * the image is still untouched. Only an accepted listing reaches the loop that reads it field by
 * field, which leaves the load address and byte count from which the end screen and the video
 * memory warning are worked out.
 */
#include "convert/util_image.h"

#include <initializer_list>

#include "console/text.h"
#include "convert/listing_parser.h"
#include "dialog/file_pair.h"
#include "dialog/prompts.h"
#include "image/sta_image.h"

namespace dai {

using namespace literals;

namespace {

constexpr int32_t kVideoRamTop = 0xBFFF;

// A listing refused before anything is written: the lines from row 15, the
// assurance that the image is unchanged, and a key wait.
void RefuseListing(State& s, std::initializer_list<Bytes> lines) {
  s.console.Locate(s.OutputRow + 1, 1);
  RefuseConversion(s, lines);
}

Bytes FaultPlace(int32_t count) {
  return " Erreur ligne" + NumberText(ListingLine(count)) + ", octet" + NumberText(ListingColumn(count)) + " : ";
}

// Sets the parser going as the conversion starts it; false, after the
// refusal and its key wait, when the listing cannot be converted whole.
bool ListingAccepted(State& s) {
  const int32_t length = s.files.Length(1);
  // Tested while the length is still 32-bit: 32768 narrowed to ListingLength would turn negative.
  if (length > kInt16Max) {
    RefuseListing(s, {" Erreur, la liste fait" + NumberText(length) + " octets, 32767 au plus."});
    return false;
  }
  // FieldBuffer is not reset here, so a short first field can still take digits left by the
  // previous listing.
  s.ReadPosition = 0;
  s.ByteCount = 0;
  s.ListingLength = static_cast<int16_t>(length);
  s.LoadAddress = 0;
  s.ConsumedCount = 0;

  const ListingScan scan = ScanListing(s);
  switch (scan.fault) {
    case ListingFault::kWindowsLineEnd:
      RefuseListing(s, {FaultPlace(scan.faultCount) + "un saut de ligne (0A) dans la liste.",
                        " Ses fins de ligne sont celles de windows (0D0A) : passez-la d'abord",
                        " par l'étape 1, qui les change en fins de ligne DAI (0D)."_cp});
      return false;
    case ListingFault::kLoneLineFeed:
      // Stage 1 changes only CR LF pairs: sending this listing there would
      // bring it back unchanged.
      RefuseListing(s, {FaultPlace(scan.faultCount) + "un saut de ligne (0A) dans la liste.",
                        " Ses fins de ligne sont des sauts de ligne seuls (0A) : donnez-lui d'abord",
                        " des fins de ligne windows (0D0A), puis passez-la par l'étape 1."_cp});
      return false;
    case ListingFault::kFieldTooLong:
      RefuseListing(s, {FaultPlace(scan.faultCount) + "un champ de plus de 4 caractères."_cp,
                        " Adresses et octets sont suivis d'un espace ou d'une fin de ligne."});
      return false;
    case ListingFault::kNoLineEnd:
      RefuseListing(s, {FaultPlace(scan.faultCount) + "la liste finit sans fin de ligne.",
                        " Terminez sa dernière ligne par une fin de ligne."_cp});
      return false;
    case ListingFault::kNone:
      break;
  }
  // Address of the last byte, not the one after it: 16 bytes at FFF0 end at FFFF and pass, 9 bytes
  // at FFF8 end at 10000 and are refused. Without code it would fall before the load address,
  // hence the test on byteCount.
  const int32_t last = scan.loadAddress + scan.byteCount - 1;
  if (scan.byteCount > 0 && last > kLastDaiAddress) {
    RefuseListing(s, {" Erreur, le programme finirait en #" + HexText32(last) + ", au-delà de #FFFF."_cp});
    return false;
  }
  return true;
}

}  // namespace

void LoadListingToUtilImage(State& s) {
  Console& con = s.console;
  s.ConversionKind = 2;
  s.SourceKindWord = "'DAI'";
  if (AskAndOpenFiles(s) && ListingAccepted(s)) {
    // Stops one byte short of the length, which leaves the final 0 of the listing unread.
    do {
      ReadListingField(s);
    } while (s.ReadPosition < s.ListingLength - 1);
    con.Locate(s.OutputRow, s.OutputColumn);
    con.EndRow();
    // The end shown is the address after the last byte: 48 bytes from 0400 give #430.
    ShowCodeAddresses(s, s.LoadAddress, s.LoadAddress + s.ByteCount);
    VideoRamWarning(s);
    WaitForKey(s);
  }
  // Reached after a refusal or a failed opening too, so the files never stay open.
  s.files.CloseAll();
}

void VideoRamWarning(State& s) {
  Console& con = s.console;
  // Turns negative when the code runs past BFFF, which then counts as reaching every mode.
  s.FreeSpace = kVideoRamTop - (s.LoadAddress + s.ByteCount);
  s.WarningHeader = "     ATTENTION, votre programme empiète sur la Vidéo RAM "_cp;
  s.ModesLabel = " des modes : ";
  s.Mode0Text.clear();
  s.Modes12Text.clear();
  s.Modes34Text.clear();
  s.Modes56Text.clear();
  // The largest of the four limits: modes 5 and 6 are listed whenever another mode is, so their
  // text can carry the closing full stop. An end at B351 leaves 0CAE, under the limits of 5 and 6,
  // 3 and 4, and 0, but not under that of 1 and 2.
  s.Modes56Limit = 0x5C47;
  if (s.FreeSpace < s.Modes56Limit) s.Modes56Text = "5 et 6.";
  s.Modes34Limit = 0x19A3;
  if (s.FreeSpace < s.Modes34Limit) s.Modes34Text = "3 et 4, ";
  s.Mode0Limit = 0x0CAF;
  if (s.FreeSpace < s.Mode0Limit) s.Mode0Text = "0, ";
  s.Modes12Limit = 0x085F;
  if (s.FreeSpace < s.Modes12Limit) s.Modes12Text = "1 et 2, ";
  // The header goes with the list of modes: both stay blank exactly when the
  // code reaches the video memory of no mode.
  if (s.FreeSpace >= s.Modes56Limit) {
    // The emptied texts are still printed below, so the cursor moves down two rows with or without
    // a warning.
    s.WarningHeader.clear();
    s.ModesLabel.clear();
  }
  con.SetColours(14, 4);
  con.PrintLine(s.WarningHeader);
  con.Print(s.ModesLabel);
  con.Print(s.Mode0Text);
  con.Print(s.Modes12Text);
  con.Print(s.Modes34Text);
  con.PrintLine(s.Modes56Text);
  con.SetColours(15, 2);
}

void ShowCodeAddresses(State& s, int32_t loadAddress, int32_t endAddress) {
  Console& con = s.console;
  con.PrintLine(" L'adresse d'implantation du programme");
  con.PrintLine(" en langage machine est : #" + HexText32(loadAddress) + ",");
  con.PrintLine("   l'adresse de fin est : #" + HexText32(endAddress));
  con.PrintLine(" Veuillez noter ces informations, utiles pour la sauvegarde,");
  con.PrintLine(" après transfert dans l'émulateur MESS."_cp);
}

}  // namespace dai
