/*
 * Checks the start and the end of a run through the screen a user would see: the title page, the
 * passage through screen 1 to the closing page, and keys typed before their prompt. One test calls
 * InitConstants on a bare State instead, to pin the addresses the conversions rely on.
 */
#include "app/run_frame.h"

#include <gtest/gtest.h>

#include "tests/session.h"

namespace dai {
namespace {

using test::Session;

// No key is sent, so the page is examined while the title waits for its first one.
TEST(RunFrame, TitleScreenIsCompleteBeforeAnyKey) {
  Session s;
  s.Start();
  const char* rows[] = {
      " écran 0",
      "",
      "         CREATION D'UNE BIBLIOTHEQUE DE PROGRAMMES",
      "                pour DAI Personal Computer",
      "",
      "",
      "           Par transformation de fichiers ASCII",
      "           en fichiers au format WAV,",
      "           en transitant par un fichier image (STA),",
      "           généré par l'émulateur MESS.",
      "",
      "           Tous les fichiers doivent être",
      "           dans le répertoire de cet exécutable.",
      "",
      "",
      " V1.01 maj 0206",
      " Appuyez sur une touche pour continuer...",
  };
  for (int r = 1; r <= 17; ++r) EXPECT_EQ(s.Row(r), rows[r - 1]) << "row " << r;
  // The title ends on row 17; the rows below must be blank.
  for (int r = 18; r <= 25; ++r) EXPECT_EQ(s.Row(r), "") << "row " << r;
  EXPECT_EQ(s.Colours(1), "15/2");
  // The grey covers the indent and the text but not the rest of the row: 11 spaces and 37
  // characters make columns 1 to 48.
  EXPECT_EQ(s.Colours(12), "8/2:1-41 15/2:42-80");
  EXPECT_EQ(s.Colours(13), "8/2:1-48 15/2:49-80");
  EXPECT_EQ(s.Colours(16), "15/2");
  EXPECT_EQ(s.Colours(17), "10/2:1-41 15/2:42-80");
  const Page p = s.page();
  // Entry 0 shows the same green as entry 2 because RunConverter remaps it; the other entries
  // checked keep their usual text-mode colours.
  EXPECT_EQ(p.palette[0], 0x00AA00u);
  EXPECT_EQ(p.palette[2], 0x00AA00u);
  EXPECT_EQ(p.palette[4], 0xAA0000u);
  EXPECT_EQ(p.palette[8], 0x555555u);
  EXPECT_EQ(p.palette[10], 0x55FF55u);
  EXPECT_EQ(p.palette[14], 0xFFFF55u);
  EXPECT_EQ(p.palette[15], 0xFFFFFFu);
}

TEST(RunFrame, ConstantsAndDerivedOffsets) {
  // InitConstants writes nothing but fields of the state, so no running session is needed.
  Console console;
  FileTable files;
  State s(console, files);
  InitConstants(s);
  EXPECT_EQ(s.RamImageOffset, 0x14175);
  EXPECT_EQ(s.EditTextOffset, 0x14463);
  // 0x14175 + 0x00A2; the program start below is 0x02EC + 0x0100.
  EXPECT_EQ(s.EditPointersOffset, 0x14217);
  EXPECT_EQ(s.BasicProgramStart, 0x03EC);
}

// Any key leaves the title, an extended one too; any key but 1 and 2 on
// screen 1 leads to the closing screen and the end-of-run prompt.
TEST(RunFrame, MainMenuThenClosingScreen) {
  // A run ends with its closing screen, so each key gets a session of its own. The two-byte key
  // starts with a zero byte, which matches neither digit.
  for (const Bytes& leave : {Bytes("3"), Bytes("\x1b"), Bytes{'\0', 'H'}, Bytes("\r")}) {
    Session s;
    s.Start();
    s.Extended(59);  // F1 leaves the title screen
    EXPECT_EQ(s.Row(1), " écran 1");
    EXPECT_EQ(s.Row(4), "      Votre fichier ASCII est");
    EXPECT_EQ(s.Row(7), "           1 - soit issu d'un éditeur de texte windows,");
    EXPECT_EQ(s.Row(9), "           2 - soit issu d'un transfert DAI-PC.");
    EXPECT_EQ(s.Row(14), " Quel est votre choix ? (1 - 2 - ou");
    EXPECT_EQ(s.Row(15), "                       autre touche pour SORTIR)");
    EXPECT_EQ(s.Colours(14), "10/2:1-35 15/2:36-80");
    // The cursor waits on the row below the two prompt lines.
    EXPECT_EQ(s.page().CursorRow(), 16);
    s.Key(leave);
    EXPECT_EQ(s.Row(1), " écran fin");
    EXPECT_EQ(s.Row(4), "          Récupérez, récupérez,");
    EXPECT_EQ(s.Row(6), "          faites profiter les derniers DAI'stes");
    EXPECT_EQ(s.Row(8), "          de vos créations.");
    EXPECT_EQ(s.Row(20), " Contact : voir le mode d'emploi.");
    EXPECT_EQ(s.Row(25), "Press any key to continue");
    EXPECT_EQ(s.Colours(25), "15/2");
    // The run is still waiting at the end prompt and finishes with the next key.
    EXPECT_FALSE(s.Finished());
    s.Type("x");
    EXPECT_TRUE(s.Finished());
  }
}

// Until the branches are built, 1 and 2 show screen 1 again.
TEST(RunFrame, KeysTypedAheadAreTakenByTheNextPrompt) {
  Session s;
  s.Start();
  // The x leaves the title and the 9 leaves screen 1, with no pause between them.
  s.Type("x9");
  EXPECT_EQ(s.Row(1), " écran fin");
}

}  // namespace
}  // namespace dai
