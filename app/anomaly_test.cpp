// The anomaly screen as real paths of the converter reach it.
#include <gtest/gtest.h>

#include "app/run_frame.h"
#include "tests/file_size_limit.h"
#include "tests/session.h"
#include "tests/text_road.h"

namespace dai {
namespace {

using test::FileSizeLimit;
using test::RunStage;
using test::Session;
using test::ToStageMenu;

const char* const kAnomalyTexts[] = {
    " Faites une copie d'écran.",
    " Pour chercher l'anomalie et essayer de la corriger,",
    " faites-moi parvenir cet écran, et le programme ASCII",
    " sur lequel vous travaillez.",
    " courriel : voir le mode d'emploi.",
};

// The five texts from row `first`, the end-of-run prompt on row 25, and the
// run over at the next key without any menu coming back.
void ExpectAnomalyFrom(Session& s, int first) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.Row(first + i), kAnomalyTexts[i]) << "row " << first + i;
    EXPECT_EQ(s.Colours(first + i), "15/2") << "row " << first + i;
  }
  for (int r = first + 5; r < 25; ++r) EXPECT_EQ(s.Row(r), "") << "row " << r;
  EXPECT_EQ(s.Row(25), "Press any key to continue");
  EXPECT_EQ(s.Colours(25), "15/2");
  EXPECT_FALSE(s.Finished());
  s.Type("x");
  EXPECT_TRUE(s.Finished());
}

// A name the system refuses fails the open right after the file-name
// screen, with the cursor on row 10 in the middle of the row: the texts stand
// on rows 14 to 18 from column 1, below the name fields, which stay visible.
TEST(Anomaly, RefusedNameBelowTheNameFields) {
  const struct {
    const char* stage;
    const char* source;
    const char* destination;
    const char* question;
  } cases[] = {
      {"1", "nodir/a.txt", "b.txt", "           Indiquez le nom du fichier texte 'DAI' :"},
      {"1", "new.txt", "nodir/b.txt", "           Indiquez le nom du fichier texte 'DAI' :"},
      {"2", "nodir/a.txt", "b.sta", "           Indiquez le nom du fichier image STA :"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.destination);
    Session s;
    ToStageMenu(s);
    RunStage(s, c.stage, c.source, c.destination);
    EXPECT_EQ(s.Row(1), " écran 9");
    EXPECT_EQ(s.Row(9), "           " + std::string(c.source));
    EXPECT_EQ(s.Row(11), c.question);
    EXPECT_EQ(s.Row(12), "           " + std::string(c.destination));
    EXPECT_EQ(s.Colours(12).substr(0, 14), "15/2:1-11 14/4");
    EXPECT_EQ(s.Row(13), "");
    ExpectAnomalyFrom(s, 14);
    // A missing source is created only once the destination is open.
    EXPECT_FALSE(s.folder.Exists("new.txt"));
    EXPECT_FALSE(s.folder.Exists("b.txt"));
    EXPECT_FALSE(s.folder.Exists("b.sta"));
  }
}

// A write that the disk refuses (here the system's file size limit, as a full
// disk would) is reported before the result: stage 2 puts its text on the
// disk before it shows its message, so the anomaly texts stand on rows 14 to
// 18 below the name fields, no success text shows, and the image keeps its
// bytes.
TEST(Anomaly, RefusedWriteComesBeforeTheResult) {
  Session s;
  s.folder.Write("prog.txt", "10 REM\r");
  const std::string image(0x14463 + 200, '\x5A');
  s.folder.Write("img.sta", image);
  ToStageMenu(s);
  FileSizeLimit limit(4096);
  RunStage(s, "2", "prog.txt", "img.sta");
  EXPECT_EQ(s.Row(9), "           prog.txt");
  EXPECT_EQ(s.Row(12), "           img.sta");
  ExpectAnomalyFrom(s, 14);
  EXPECT_EQ(s.folder.Read("img.sta"), image);
}

}  // namespace
}  // namespace dai
