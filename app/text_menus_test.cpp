/*
 * Checks the two text menus by typing keys and reading the page that results. The first tests
 * compare whole screens, the next follows key sequences to the screen they reach, and the last two
 * run a stage to see what survives it: the chosen kind stays, open files do not. Sessions are not
 * shared between cases, so an earlier choice cannot affect a later one.
 */
#include "app/text_menus.h"

#include <gtest/gtest.h>

#include "tests/session.h"
#include "tests/text_road.h"

namespace dai {
namespace {

using test::RunStage;
using test::Session;
using test::ToStageMenu;

// The two-digit form of the choice prompt, the same on screens 11a and 11b.
const char kPromptRow1[] = " Quel est votre choix ? (1 - 2 - ou";
const char kPromptRow2[] = "                       autre touche pour SORTIR)";

TEST(TextMenus, Screen11a) {
  Session s;
  s.Start();
  // The x leaves the title screen and the 1 picks Windows text on screen 1.
  s.Type("x1");
  const char* rows[] = {
      " écran 11a",
      "",
      "",
      "           Transformation d'un fichier texte windows",
      "           l'origine étant de deux types :",
      "",
      "",
      "               1 - LISTe d'un programme BASIC,",
      "                   format : numéro de ligne, instructions, etc...",
      "",
      "               2 - Liste (D) d'un programme en langage machine",
      "                   format : 4 octets adresse, et",
      "                            16 fois [espace + 2 octets code LM] et",
      "                            fin de ligne, etc...",
      "", "", "", "",
      kPromptRow1,
      kPromptRow2,
  };
  for (int r = 1; r <= 20; ++r) EXPECT_EQ(s.Row(r), rows[r - 1]) << "row " << r;
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(s.Colours(r), "15/2") << "row " << r;
  EXPECT_EQ(s.Colours(19), "10/2:1-35 15/2:36-80");
  // The prompt colour stops where the text does: 23 spaces and 25 characters end at column 48.
  EXPECT_EQ(s.Colours(20), "10/2:1-48 15/2:49-80");
  // The cursor rests at the start of the row after the prompt.
  EXPECT_EQ(s.page().CursorRow(), 21);
  EXPECT_EQ(s.page().CursorColumn(), 1);
}

// The two cases differ in row 12 alone, where the hint set on screen 11a is appended to the fixed
// text.
TEST(TextMenus, Screen11bNamesTheTemplateOfTheKind) {
  const struct {
    const char* kind;
    const char* row12;
  } cases[] = {
      {"1", "                   utilisez DAIedit.sta pour programme BASIC"},
      {"2", "                   utilisez DAIutil.sta pour programme Langage Machine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Session s;
    ToStageMenu(s, c.kind);
    const char* rows[] = {
        " écran 11b",
        "",
        "",
        "           Transformation d'un fichier texte windows",
        "           en deux étapes :",
        "",
        "",
        "               1 - en fichier texte de type DAI,",
        "                   fin de ligne de 0D0A en 0D",
        "           puis",
        "               2 - copie dans un fichier image STA de MESS",
        c.row12,
        "", "", "", "", "", "",
        kPromptRow1,
        kPromptRow2,
    };
    // Includes the blank rows 13 to 18, which keep the prompt on rows 19 and 20 although this
    // screen has two lines fewer than 11a.
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(s.Row(r), rows[r - 1]) << "row " << r;
    for (int r = 1; r <= 18; ++r) EXPECT_EQ(s.Colours(r), "15/2") << "row " << r;
    EXPECT_EQ(s.Colours(19), "10/2:1-35 15/2:36-80");
    EXPECT_EQ(s.page().CursorRow(), 21);
  }
}

// Where each key leads. Keys are typed ahead in one go: each prompt takes the
// next key at once, so the screen reached shows that no other waited between.
TEST(TextMenus, Flow) {
  // Extended keys are two bytes, a zero and then a key number; the menus look at the first byte,
  // so these must act as any other key.
  const Bytes f1{'\0', 59}, up{'\0', 72};
  const struct {
    const char* what;
    // For example 1, 1, 3, 1 goes to 11a, to 11b, back to screen 1 and into 11a again.
    std::vector<Bytes> keys;  // after the title screen
    const char* row1;
    const char* row8;  // checked when not null
  } cases[] = {
      {"11a other key: screen 1, 11b not drawn", {"1", "3"}, " écran 1", nullptr},
      {"11a escape", {"1", "\x1b"}, " écran 1", nullptr},
      {"11a extended key", {"1", up}, " écran 1", nullptr},
      {"11b other key", {"1", "1", "3"}, " écran 1", nullptr},
      {"11b extended key", {"1", "2", f1}, " écran 1", nullptr},
      {"11b other key, then leave screen 1", {"1", "1", "9", "9"}, " écran fin", nullptr},
      {"back in 11a after leaving 11b", {"1", "1", "3", "1"}, " écran 11a", nullptr},
      {"stage 1 of a BASIC LIST", {"1", "1", "1"}, " écran 9",
       "           Indiquez le nom du fichier texte 'windows' :"},
      {"stage 1 of a listing", {"1", "2", "1"}, " écran 9", "           Indiquez le nom du fichier texte 'windows' :"},
      {"stage 2 without stage 1", {"1", "1", "2"}, " écran 9", "           Indiquez le nom du fichier texte 'DAI' :"},
      {"stage 2 of a listing", {"1", "2", "2"}, " écran 9", "           Indiquez le nom du fichier texte 'DAI' :"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Start();
    // Leaves the title screen, so the lists start at screen 1. The keys are pushed one by one
    // because an extended key is a single entry of two bytes.
    ASSERT_TRUE(s.console.PushKey("x"));
    for (const Bytes& k : c.keys) ASSERT_TRUE(s.console.PushKey(k));
    s.Idle();
    EXPECT_EQ(s.Row(1), c.row1);
    // Screens 1, 11a and the closing screen are told apart by row 1 alone; the stages share screen
    // 9 and need the question on row 8 too.
    if (c.row8) {
      EXPECT_EQ(s.Row(8), c.row8);
    }
  }
}

// A key typed with the last key wait of a stage acts on screen 11b at once;
// the kind chosen on screen 11a holds for the next stage.
TEST(TextMenus, AfterAStage) {
  Session s;
  // One line ended by CR LF, hence the count of 1 on row 18.
  s.folder.Write("win.txt", "0400 00\r\n");
  ToStageMenu(s, "2");
  RunStage(s, "1", "win.txt", "dai.txt");
  EXPECT_EQ(s.Row(18), "  1  lignes traitées.");
  // Answers the wait under the result and brings screen 11b back.
  s.Type("x");
  EXPECT_EQ(s.Row(1), " écran 11b");
  EXPECT_EQ(s.Row(12), "                   utilisez DAIutil.sta pour programme Langage Machine");
  // Goes straight to stage 2 without passing through 11a, so the kind must come from the earlier
  // choice.
  s.Type("2");
  EXPECT_EQ(s.Row(8), "           Indiquez le nom du fichier texte 'DAI' :");

  Session t;
  t.folder.Write("win.txt", "10 END\r\n");
  ToStageMenu(t, "1");
  RunStage(t, "1", "win.txt", "dai.txt");
  // The x ends the stage's wait and the 3, already queued, leaves screen 11b.
  t.Type("x3");
  EXPECT_EQ(t.Row(1), " écran 1");
}

// Whatever a stage leaves open is closed before screen 11b comes back.
TEST(TextMenus, FilesClosedAfterEachStage) {
  for (const char* stage : {"1", "2"}) {
    SCOPED_TRACE(stage);
    Session s;
    ToStageMenu(s, "1");
    // Neither file exists. The destination name follows the stage: a text for stage 1, an image
    // for stage 2.
    RunStage(s, stage, "none.txt", *stage == '1' ? "out.txt" : "none.sta");
    // Both files are still open while the page waits for its key, which proves that the closing
    // checked below happens after the stage.
    EXPECT_TRUE(s.files.IsOpen(1));
    EXPECT_TRUE(s.files.IsOpen(2));
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 11b");
    EXPECT_FALSE(s.files.IsOpen(1));
    EXPECT_FALSE(s.files.IsOpen(2));
  }
}

}  // namespace
}  // namespace dai
