#include "dialog/file_pair.h"

#include "dialog/file_names.h"
#include "dialog/prompts.h"

namespace dai {

using namespace literals;

Opened OpenFilePair(State& s) {
  // The destination is judged before a missing source is created, so that a
  // refusal creates nothing and never has to remove a file by its name.
  const Opened source = s.files.OpenExisting(s.SourceName, 1);
  const Opened destination = s.files.Open(s.DestinationName, 2, true);
  // A missing source that cannot be created stays unopened: it is reported
  // missing like an empty one.
  if (destination == Opened::kYes && source == Opened::kMissing) s.files.Open(s.SourceName, 1);
  return destination;
}

void ReopenFilePair(State& s) {
  if (OpenFilePair(s) != Opened::kYes) {
    throw PlatformError(ErrorNumber::kPermissionDenied, "the image can no longer be written");
  }
}

bool OpenFilePairOrRefuse(State& s) {
  const Opened opened = OpenFilePair(s);
  if (opened == Opened::kYes) return true;
  // Each screen writes its refusals in its own way: the transfers' start in
  // lower case.
  const Bytes error = s.ConversionKind >= 3 ? " erreur, le fichier " : " Erreur, le fichier ";
  Console& con = s.console;
  con.Locate(s.OutputRow, 1);
  if (opened == Opened::kWriteRefused) {
    con.PrintLine(error + s.DestinationName + " est protégé en écriture."_cp);
  } else {
    con.PrintLine(error + s.DestinationName + " ne peut pas être créé :"_cp);
    con.PrintLine(" le répertoire est protégé en écriture."_cp);
  }
  con.PrintLine(" Aucun fichier n'a été modifié."_cp);
  WaitForKey(s);
  return false;
}

void ReportMissingFiles(State& s) {
  Console& con = s.console;
  // A key left from an earlier menu would make AskAndOpenFiles return false with both files
  // present.
  s.LastKey.clear();
  // A source that was left unopened has no length to ask for and counts as 0.
  s.SourceLength = s.files.IsOpen(1) ? s.files.Length(1) : 0;
  s.DestinationLength = s.files.Length(2);
  // Stage 1 creates or replaces its destination: it counts as present.
  if (s.ConversionKind == 1) s.DestinationLength = 10;
  // A present file's name becomes empty, so one sentence serves each case: with a.txt and a.sta
  // missing it reads "les fichiers a.txt et a.sta sont inexistants", with a.txt alone "le fichier
  // a.txt est inexistant".
  s.MissingSourceName = s.SourceLength > 0 ? Bytes() : s.SourceName;
  s.MissingDestinationName = s.DestinationLength > 0 ? Bytes() : s.DestinationName;
  s.PluralSuffix.clear();
  s.NameJoiner.clear();
  s.VerbWord = " est ";
  if (s.SourceLength == 0 && s.DestinationLength == 0) {
    s.PluralSuffix = "s";
    s.NameJoiner = " et ";
    s.VerbWord = " sont ";
  }
  if (s.SourceLength == 0 || s.DestinationLength == 0) {
    con.Locate(15, 1);
    con.PrintLine(" le" + s.PluralSuffix + " fichier" + s.PluralSuffix + " " + s.MissingSourceName + s.NameJoiner +
                  s.MissingDestinationName + s.VerbWord + "inexistant" + s.PluralSuffix);
    con.PrintLine(" dans le répertoire de cet exécutable."_cp);
    WaitForKey(s);
  }
}

bool AskAndOpenFiles(State& s) {
  AskFileNames(s);
  if (!OpenFilePairOrRefuse(s)) return false;
  ReportMissingFiles(s);
  return s.LastKey.empty();
}

bool RefuseLongSource(State& s) {
  // Needs file 1 open. A source of 32767 bytes still passes, one of 32768 is refused.
  if (s.files.Length(1) <= kInt16Max) return false;
  s.console.Locate(18, 1);
  s.console.PrintLine(" Erreur, le fichier " + s.SourceName + " est trop long (plus de 32767 octets).");
  WaitForKey(s);
  return true;
}

}  // namespace dai
