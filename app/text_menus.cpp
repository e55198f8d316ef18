/*
 * Leads from the kind of Windows text to its two conversion stages. TextKindMenu records the kind
 * and the template hint, then hands over to StageMenu, which repeats its screen while MenuState is
 * 2. Leaving either screen sets MenuState to 1, which sends the main loop back to screen 1.
 */
#include "app/text_menus.h"

#include "convert/edit_image.h"
#include "convert/util_image.h"
#include "convert/windows_text.h"
#include "dialog/prompts.h"

namespace dai {

using namespace literals;

void TextKindMenu(State& s) {
  Console& con = s.console;
  ScreenTop(con, " écran 11a"_cp);
  IndentedLine(con, 10, " Transformation d'un fichier texte windows");
  IndentedLine(con, 10, " l'origine étant de deux types :"_cp);
  con.EndRow();
  con.EndRow();
  IndentedLine(con, 14, " 1 - LISTe d'un programme BASIC,");
  IndentedLine(con, 18, " format : numéro de ligne, instructions, etc..."_cp);
  con.EndRow();
  IndentedLine(con, 14, " 2 - Liste (D) d'un programme en langage machine");
  IndentedLine(con, 18, " format : 4 octets adresse, et");
  IndentedLine(con, 28, "16 fois [espace + 2 octets code LM] et");
  IndentedLine(con, 28, "fin de ligne, etc...");
  s.ChoiceCount = 2;
  ChoicePrompt(s);
  // An extended key starts with a zero byte and so counts as any other key.
  s.TextMenuKeyCode = static_cast<uint8_t>(s.LastKey[0]);
  if (s.TextMenuKeyCode == 49) {
    s.TemplateHint = "DAIedit.sta pour programme BASIC";
    s.TextKind = 1;
    s.MenuState = 2;
  } else if (s.TextMenuKeyCode == 50) {
    s.TemplateHint = "DAIutil.sta pour programme Langage Machine";
    // Kept apart from TextMenuKeyCode, which the next screen overwrites with its own key.
    s.TextKind = 2;
    s.MenuState = 2;
  } else {
    s.MenuState = 1;
  }
  s.files.CloseAll();
  // Called for a leaving key as well: with MenuState at 1 its loop does not run, so screen 11b is
  // never drawn.
  StageMenu(s);
}

void StageMenu(State& s) {
  Console& con = s.console;
  while (s.MenuState == 2) {
    ScreenTop(con, " écran 11b"_cp);
    IndentedLine(con, 10, " Transformation d'un fichier texte windows");
    IndentedLine(con, 10, " en deux étapes :"_cp);
    con.EndRow();
    con.EndRow();
    IndentedLine(con, 14, " 1 - en fichier texte de type DAI,");
    IndentedLine(con, 18, " fin de ligne de 0D0A en 0D");
    IndentedLine(con, 10, " puis");
    IndentedLine(con, 14, " 2 - copie dans un fichier image STA de MESS");
    IndentedLine(con, 18, " utilisez " + s.TemplateHint);
    // Rows 13 and 14 stay empty: the prompt takes rows 19 and 20, as on 11a.
    con.EndRow();
    con.EndRow();
    s.ChoiceCount = 2;
    ChoicePrompt(s);
    s.TextMenuKeyCode = static_cast<uint8_t>(s.LastKey[0]);
    if (s.TextMenuKeyCode == 49) {
      ConvertWindowsText(s);
    } else if (s.TextMenuKeyCode == 50) {
      // Stage 1 is the same for both kinds; stage 2 depends on the kind, since a BASIC text goes
      // into the edit image and a listing is loaded as machine code.
      if (s.TextKind == 1) {
        CopyTextToEditImage(s);
      } else if (s.TextKind == 2) {
        LoadListingToUtilImage(s);
      }
    } else {
      s.MenuState = 1;
    }
    // Closes the stage's files before the screen is drawn again, so the next stage starts with
    // none open.
    s.files.CloseAll();
  }
}

}  // namespace dai
