#include "app/run_frame.h"

#include "app/main_menu.h"
#include "dialog/prompts.h"

namespace dai {

using namespace literals;

namespace {

// Step 12: all files closed, the console's end prompt and its key.
void EndTheRun(State& s) {
  try {
    s.files.CloseAll();
  } catch (const PlatformError&) {
    // The run is ending either way; the files are closed all the same.
  }
  s.console.EndRun();
}

}  // namespace

void RunConverter(State& s) {
  Console& con = s.console;
  try {
    s.VersionText = " V1.01 maj 0206";
    con.SelectTextScreen();
    con.SetPalette(0, 2);
    con.Clear();
    con.SetColours(15, 2);
    bool anomaly = false;
    try {
      InitConstants(s);
      s.MenuState = 0;
      TitleScreen(s);
      do {
        MainMenu(s);
      } while (s.MenuState <= 1);
      ClosingScreen(s);
    } catch (const PlatformError&) {
      anomaly = true;
    } catch (const std::exception&) {
      // Whatever else fails on the way (memory, the system) is an unexpected
      // error too.
      anomaly = true;
    }
    if (anomaly) {
      // The screen's first output would flush the writes still held; when
      // those fail too (a device gone), the anomaly being reported is the
      // one to show, and the file keeps what reached it.
      try {
        s.files.Flush();
      } catch (const PlatformError&) {
      }
      AnomalyScreen(s);
    }
    EndTheRun(s);
  } catch (const RunAborted&) {
    // Ended from the console: the files are closed and nothing else runs.
    try {
      s.files.CloseAll();
    } catch (const PlatformError&) {
    }
  }
  con.MarkFinished();
}

void InitConstants(State& s) {
  s.RamImageOffset = 0x14175;
  s.EditTextStart = 0x02EE;
  // File offsets are the image's RAM offset plus a DAI address: 0x14175 + 0x02EE = 0x14463.
  s.EditTextOffset = s.RamImageOffset + s.EditTextStart;
  s.EditTextPointers = 0x00A2;
  s.EditPointersOffset = s.RamImageOffset + s.EditTextPointers;
  s.BasicAreaStart = 0x02EC;
  s.BasicAreaStartPointer = 0x029B;
  s.BasicAreaSizePointer = 0x029D;
  s.BasicProgramStartPointer = 0x029F;
  s.VariableTableStartPointer = 0x02A1;
  s.VariableTableEndPointer = 0x02A3;
  s.BasicAreaSize = 0x0100;
  s.BasicProgramStart = s.BasicAreaStart + s.BasicAreaSize;
}

void TitleScreen(State& s) {
  Console& con = s.console;
  // Takes the 1-based column of the first character, so column 10 becomes 9 spaces of indent.
  auto at = [&con](int column, const Bytes& text) { IndentedLine(con, column - 1, text); };
  con.Clear();
  con.PrintLine(" écran 0"_cp);
  con.EndRow();
  at(10, "CREATION D'UNE BIBLIOTHEQUE DE PROGRAMMES");
  at(17, "pour DAI Personal Computer");
  con.EndRow();
  con.EndRow();
  at(12, "Par transformation de fichiers ASCII");
  at(12, "en fichiers au format WAV,");
  at(12, "en transitant par un fichier image (STA),");
  at(12, "généré par l'émulateur MESS."_cp);
  con.SetColours(8, 2);
  con.EndRow();
  at(12, "Tous les fichiers doivent être"_cp);
  at(12, "dans le répertoire de cet exécutable."_cp);
  con.SetColours(15, 2);
  // The cursor stands on row 14 here, which puts the version on row 16.
  con.Locate(con.Row() + 2, 1);
  con.PrintLine(s.VersionText);
  WaitForKey(s);
}

void ClosingScreen(State& s) {
  Console& con = s.console;
  ScreenTop(con, " écran fin"_cp);
  IndentedLine(con, 10, "Récupérez, récupérez,"_cp);
  con.EndRow();
  IndentedLine(con, 10, "faites profiter les derniers DAI'stes");
  con.EndRow();
  IndentedLine(con, 10, "de vos créations."_cp);
  con.Locate(20, 1);
  con.PrintLine(" Contact : voir le mode d'emploi.");
}

void AnomalyScreen(State& s) {
  Console& con = s.console;
  // The screen is not cleared, so what led to the error stays readable. From row 10 these four
  // steps reach row 14.
  for (int i = 0; i < 4; ++i) con.EndRow();
  con.PrintLine(" Faites une copie d'écran."_cp);
  con.PrintLine(" Pour chercher l'anomalie et essayer de la corriger,");
  con.PrintLine(" faites-moi parvenir cet écran, et le programme ASCII"_cp);
  con.PrintLine(" sur lequel vous travaillez.");
  con.PrintLine(" courriel : voir le mode d'emploi.");
}

}  // namespace dai
