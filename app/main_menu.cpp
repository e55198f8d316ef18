/*
 * Draws the first choice screen, waits for one key and runs the branch it picks, with MenuState
 * telling RunConverter's loop whether to draw it again.
 */
#include "app/main_menu.h"

#include "app/text_menus.h"
#include "app/transfer_menu.h"
#include "dialog/prompts.h"

namespace dai {

using namespace literals;

void MainMenu(State& s) {
  Console& con = s.console;
  ScreenTop(con, " écran 1"_cp);
  IndentedLine(con, 5, " Votre fichier ASCII est");
  con.EndRow();
  con.EndRow();
  IndentedLine(con, 10, " 1 - soit issu d'un éditeur de texte windows,"_cp);
  con.EndRow();
  IndentedLine(con, 10, " 2 - soit issu d'un transfert DAI-PC.");
  s.ChoiceCount = 2;
  ChoicePrompt(s);
  s.MainMenuKeyCode = static_cast<uint8_t>(s.LastKey[0]);
  if (s.MainMenuKeyCode == 49) {
    TextKindMenu(s);
  } else if (s.MainMenuKeyCode == 50) {
    TransferMenu(s);
  } else {
    // RunConverter repeats while MenuState is at most 1, so 2 ends the loop.
    s.MenuState = 2;
  }
}

}  // namespace dai
