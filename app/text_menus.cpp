#include "app/text_menus.h"

#include "convert/edit_image.h"
#include "convert/util_image.h"
#include "convert/windows_text.h"
#include "dialog/prompts.h"

namespace dai {

using namespace literals;

namespace {
void At(Console& con, int spaces, const Bytes& text) {
  con.Blanks(spaces);
  con.PrintLine(text);
}
}  // namespace

void TextKindMenu(State& s) {
  Console& con = s.console;
  con.Clear();
  con.PrintLine(" écran 11a"_cp);
  con.EndRow();
  con.EndRow();
  At(con, 10, " Transformation d'un fichier texte windows");
  At(con, 10, " l'origine étant de deux types :"_cp);
  con.EndRow();
  con.EndRow();
  At(con, 14, " 1 - LISTe d'un programme BASIC,");
  At(con, 18, " format : numéro de ligne, instructions, etc..."_cp);
  con.EndRow();
  At(con, 14, " 2 - Liste (D) d'un programme en langage machine");
  At(con, 18, " format : 4 octets adresse, et");
  At(con, 28, "16 fois [espace + 2 octets code LM] et");
  At(con, 28, "fin de ligne, etc...");
  s.ChoiceCount = 2;
  ChoicePrompt(s);
  s.TextMenuKeyCode = static_cast<uint8_t>(s.LastKey[0]);
  if (s.TextMenuKeyCode == 49) {
    s.TemplateHint = "DAIedit.sta pour programme BASIC";
    s.TextKind = 1;
    s.MenuState = 2;
  } else if (s.TextMenuKeyCode == 50) {
    s.TemplateHint = "DAIutil.sta pour programme Langage Machine";
    s.TextKind = 2;
    s.MenuState = 2;
  } else {
    s.MenuState = 1;
  }
  s.files.CloseAll();
  StageMenu(s);
}

void StageMenu(State& s) {
  Console& con = s.console;
  while (s.MenuState == 2) {
    con.Clear();
    con.PrintLine(" écran 11b"_cp);
    con.EndRow();
    con.EndRow();
    At(con, 10, " Transformation d'un fichier texte windows");
    At(con, 10, " en deux étapes :"_cp);
    con.EndRow();
    con.EndRow();
    At(con, 14, " 1 - en fichier texte de type DAI,");
    At(con, 18, " fin de ligne de 0D0A en 0D");
    At(con, 10, " puis");
    At(con, 14, " 2 - copie dans un fichier image STA de MESS");
    At(con, 18, " utilisez " + s.TemplateHint);
    // Rows 13 and 14 stay empty: the prompt takes rows 19 and 20, as on 11a.
    con.EndRow();
    con.EndRow();
    s.ChoiceCount = 2;
    ChoicePrompt(s);
    s.TextMenuKeyCode = static_cast<uint8_t>(s.LastKey[0]);
    if (s.TextMenuKeyCode == 49) {
      ConvertWindowsText(s);
    } else if (s.TextMenuKeyCode == 50) {
      if (s.TextKind == 1) {
        CopyTextToEditImage(s);
      } else if (s.TextKind == 2) {
        LoadListingToUtilImage(s);
      }
    } else {
      s.MenuState = 1;
    }
    s.files.CloseAll();
  }
}

}  // namespace dai
