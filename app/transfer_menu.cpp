/*
 * Offers the three transfer conversions and comes back to its own screen after each one. The loop
 * runs while MenuState is 0; a key other than the three digits sets it to 1, which returns to
 * screen 1.
 */
#include "app/transfer_menu.h"

#include "dialog/prompts.h"
#include "transfer/basic_transfer.h"
#include "transfer/machine_code_transfer.h"
#include "transfer/variable_transfer.h"

namespace dai {

using namespace literals;

void TransferMenu(State& s) {
  Console& con = s.console;
  // An earlier visit leaves 1 here, and without the reset the menu would close after a single
  // conversion.
  s.MenuState = 0;
  do {
    ScreenTop(con, " écran 12"_cp);
    IndentedLine(con, 5, " Transformation d'un fichier issu du transfert DAI-PC.");
    con.EndRow();
    IndentedLine(con, 5, " Il y en a de trois types :");
    con.EndRow();
    IndentedLine(con, 10, "1 - type 0, programme BASIC,");
    IndentedLine(con, 14, "    utilisez DAIbasic.sta");
    IndentedLine(con, 10, "2 - type 2, variable enregistrée d'un programme BASIC,"_cp);
    IndentedLine(con, 14, "    utilisez DAIbasic.sta contenant le programme BASIC associé"_cp);
    IndentedLine(con, 10, "3 - type 1, programme en langage machine,");
    IndentedLine(con, 14, "    utilisez DAIutil.sta");
    s.ChoiceCount = 3;
    ChoicePrompt(s);
    s.TransferMenuKeyCode = static_cast<uint8_t>(s.LastKey[0]);
    // The digits do not follow the type numbers: 2 is type 2 and 3 is type 1.
    if (s.TransferMenuKeyCode == 49) {
      TransferBasicProgram(s);
    } else if (s.TransferMenuKeyCode == 50) {
      TransferVariable(s);
    } else if (s.TransferMenuKeyCode == 51) {
      TransferMachineCode(s);
    } else {
      s.MenuState = 1;
    }
    s.files.CloseAll();
  } while (s.MenuState == 0);
}

}  // namespace dai
