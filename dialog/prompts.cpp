/*
 * Prints the pieces that the screens share. ChoicePrompt and WaitForKey print in colour 10, leave
 * the key in LastKey and set 15 on 2 before returning, whatever colours were in use before.
 */
#include "dialog/prompts.h"

namespace dai {

using namespace literals;

void ScreenTop(Console& con, const Bytes& name) {
  con.Clear();
  con.PrintLine(name);
  con.EndRow();
  con.EndRow();
}

void IndentedLine(Console& con, int blanks, const Bytes& text) {
  con.Blanks(blanks);
  con.PrintLine(text);
}

void ChoicePrompt(State& s) {
  Console& con = s.console;
  con.SetColours(10, 2);
  con.Locate(con.Row() + 4, 1);
  con.Print(" Quel est votre choix ? (1 -");
  // The 1 is already printed: with ChoiceCount 3 the loop adds 2 and 3, each followed by a dash;
  // with 1 it adds nothing.
  for (s.OutputColumn = 1; s.OutputColumn < s.ChoiceCount;) {
    s.OutputColumn = Wrap16(s.OutputColumn + 1);
    con.PrintNumber(s.OutputColumn);
    con.Print("-");
  }
  con.PrintLine(" ou");
  IndentedLine(con, 22, " autre touche pour SORTIR)");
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

void RefuseConversion(State& s, std::initializer_list<Bytes> lines) {
  for (const Bytes& line : lines) s.console.PrintLine(line);
  s.console.PrintLine(" L'image n'a pas été modifiée."_cp);
  WaitForKey(s);
}

}  // namespace dai
