#include "dialog/prompts.h"

namespace dai {

using namespace literals;

void ChoicePrompt(State& s) {
  Console& con = s.console;
  con.SetColours(10, 2);
  con.Locate(con.Row() + 4, 1);
  con.Print(" Quel est votre choix ? (1 -");
  for (s.OutputColumn = 1; s.OutputColumn < s.ChoiceCount;) {
    s.OutputColumn = Wrap16(s.OutputColumn + 1);
    con.PrintNumber(s.OutputColumn);
    con.Print("-");
  }
  con.PrintLine(" ou");
  con.Blanks(22);
  con.PrintLine(" autre touche pour SORTIR)");
  s.LastKey = con.WaitKey();
  con.SetColours(15, 2);
}

void WaitForKey(State& s) {
  Console& con = s.console;
  con.SetColours(10, 2);
  con.PrintLine(" Appuyez sur une touche pour continuer...");
  s.LastKey = con.WaitKey();
  con.SetColours(15, 2);
}

}  // namespace dai
