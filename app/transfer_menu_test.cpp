/*
 * Checks the transfer menu from both sides: keys that leave it and digits that start a conversion.
 * Both tests compare the full screen through one helper, which the second uses again after a
 * conversion to show that the menu comes back unchanged.
 */
#include "app/transfer_menu.h"

#include <gtest/gtest.h>

#include "tests/session.h"

namespace dai {
namespace {

using test::Session;

// Expects the menu to be waiting for its key, with nothing typed since it was drawn.
void ExpectScreen12(Session& s) {
  const char* rows[] = {
      " écran 12",
      "",
      "",
      "      Transformation d'un fichier issu du transfert DAI-PC.",
      "",
      "      Il y en a de trois types :",
      "",
      "          1 - type 0, programme BASIC,",
      "                  utilisez DAIbasic.sta",
      "          2 - type 2, variable enregistrée d'un programme BASIC,",
      "                  utilisez DAIbasic.sta contenant le programme BASIC associé",
      "          3 - type 1, programme en langage machine,",
      "                  utilisez DAIutil.sta",
      "",
      "",
      "",
      "",
      " Quel est votre choix ? (1 - 2 - 3 - ou",
      "                       autre touche pour SORTIR)",
  };
  for (int r = 1; r <= 19; ++r) EXPECT_EQ(s.Row(r), rows[r - 1]) << "row " << r;
  // Blank rows below the prompt show that nothing of a previous page is left.
  for (int r = 20; r <= 25; ++r) EXPECT_EQ(s.Row(r), "") << "row " << r;
  for (int r = 1; r <= 13; ++r) EXPECT_EQ(s.Colours(r), "15/2") << "row " << r;
  // The third digit makes this prompt row four columns longer than the two-choice one, 39 instead
  // of 35.
  EXPECT_EQ(s.Colours(18), "10/2:1-39 15/2:40-80");
  EXPECT_EQ(s.Colours(19), "10/2:1-48 15/2:49-80");
  EXPECT_EQ(s.page().CursorRow(), 20);
}

// Any key but the three digits leads back to screen 1 and converts nothing.
TEST(TransferMenu, ScreenAndLeavingKeys) {
  // Covers the digits on both sides of the valid range, a letter, control keys and two extended
  // keys.
  for (const Bytes& leave : {Bytes("0"), Bytes("4"), Bytes("a"), Bytes("\r"), Bytes("\x1b"), Bytes{'\0', 'H'},
                             Bytes{'\0', 59}}) {
    Session s;
    s.Start();
    s.Type("x2");
    ExpectScreen12(s);
    s.Key(leave);
    EXPECT_EQ(s.Row(1), " écran 1");
    // The value 1 keeps the main loop running; 2 would have ended the program.
    EXPECT_EQ(s.state.MenuState, 1);
    EXPECT_FALSE(s.files.IsOpen(1));
  }
}

// "1" is type 0, "2" type 2 and "3" type 1. After the conversion (here a
// missing image, created empty and reported) the menu is drawn again on a
// cleared screen with no file open.
TEST(TransferMenu, ChoicesLeadToTheirConversion) {
  struct Case {
    const char* key;
    const char* word;
  };
  for (const Case& c : {Case{"1", "'BASIC'"}, Case{"2", "'variable'"}, Case{"3", "'langage machine'"}}) {
    Session s;
    // The source exists, so the missing image is what gets reported.
    s.folder.Write("t.txt", "x");
    s.Start();
    s.Type("x2");
    s.Type(c.key);
    EXPECT_EQ(s.Row(1), " écran 9") << c.key;
    EXPECT_EQ(s.Row(8), std::string("           Indiquez le nom du fichier texte ") + c.word + " :") << c.key;
    s.Type("t.txt\rnew.sta\r");
    EXPECT_EQ(s.Row(15), " le fichier new.sta est inexistant") << c.key;
    // The image is still open while the message waits, so the later checks show that the menu
    // closed it.
    EXPECT_TRUE(s.files.IsOpen(2)) << c.key;
    s.Type("x");
    ExpectScreen12(s);
    EXPECT_FALSE(s.files.IsOpen(1)) << c.key;
    EXPECT_FALSE(s.files.IsOpen(2)) << c.key;
    // The image was created by the attempt to open it and nothing was written to it.
    EXPECT_EQ(s.folder.Read("new.sta"), "") << c.key;
    s.Type("q");
    EXPECT_EQ(s.Row(1), " écran 1") << c.key;
  }
}

}  // namespace
}  // namespace dai
