/*
 * Asks for the source name, then the destination name, and keeps each question open until the
 * answer passes the check. AskOneName and CheckDosName talk through State: RequiredExtension and
 * NameToCheck go in, NameError, NameMessage and EntryLength come back, and the next pass prints
 * the message and uses the length to erase the refused entry.
 */
#include "dialog/file_names.h"

#include "dialog/prompts.h"

namespace dai {

using namespace literals;

namespace {

// One field: its message row, its question and the line read into `name`.
void AskOneName(State& s, int messageRow, const Bytes& question, Bytes& name) {
  Console& con = s.console;
  // An accepted source leaves its length here, which must not count as an entry of the next field.
  s.EntryLength = 0;
  do {
    con.Locate(messageRow, 11);
    con.PrintLine(s.NameMessage);
    IndentedLine(con, 10, question);
    con.Print("           ");
    s.OutputColumn = static_cast<int16_t>(con.Column());
    s.OutputRow = static_cast<int16_t>(con.Row());
    // Erase the previous entry, as far as its echo reached.
    con.Blanks(s.EntryLength + 1);
    con.Locate(s.OutputRow, s.OutputColumn);
    con.SetColours(14, 4);
    name = con.LineInput();
    con.SetColours(15, 2);
    s.NameToCheck = name;
    CheckDosName(s);
  } while (s.NameError != 0);
}

}  // namespace

void AskFileNames(State& s) {
  Console& con = s.console;
  ScreenTop(con, " écran 9"_cp);
  IndentedLine(con, 10, " Saisie des noms de fichiers avec l'extension");
  IndentedLine(con, 10, " dans le format DOS (8+3).");

  s.RequiredExtension = ".txt";
  AskOneName(s, 7, " Indiquez le nom du fichier texte " + s.SourceKindWord + " :", s.SourceName);

  if (s.ConversionKind == 1) {
    s.DestinationKindWord = "texte 'DAI'";
    s.RequiredExtension = ".txt";
  } else {
    s.DestinationKindWord = "image STA";
    s.RequiredExtension = ".sta";
  }
  AskOneName(s, 10, " Indiquez le nom du fichier " + s.DestinationKindWord + " : ", s.DestinationName);

  s.OutputColumn = 1;
  // An accepted name leaves the cursor on message row 10, so later output starts at row 14.
  s.OutputRow = static_cast<int16_t>(con.Row() + 4);
}

void CheckDosName(State& s) {
  Console& con = s.console;
  // An entry on row 9 has its message on row 7. The message began one column further left, with a
  // blank, so nothing visible remains.
  con.Locate(s.OutputRow - 2, s.OutputColumn);
  con.Blanks(static_cast<int>(s.NameMessage.size()));
  s.EntryLength = static_cast<int16_t>(s.NameToCheck.size());
  s.NameMessage.clear();
  s.NameError = 0;
  // Tested before the substr below, whose start would wrap below zero for a name shorter than 4.
  if (s.EntryLength <= 4) {
    s.NameError = 1;
  } else if (s.EntryLength > 12) {
    s.NameError = 2;
  } else if (s.NameToCheck.substr(s.NameToCheck.size() - 4) != s.RequiredExtension) {
    s.NameError = 1;
  }
  if (s.NameError == 1) {
    s.NameMessage = " Erreur, l'extension doit être "_cp + s.RequiredExtension;
  } else if (s.NameError == 2) {
    s.NameMessage = " Erreur, le nom du fichier doit être au format DOS (8+3)"_cp;
  }
}

}  // namespace dai
