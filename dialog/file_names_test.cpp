#include "dialog/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/routine_run.h"
#include "tests/session.h"
#include "tests/text_road.h"

namespace dai {
namespace {

using test::Repeat;
using test::RoutineRun;
using test::Session;

const char kTxtMessage[] = "           Erreur, l'extension doit être .txt";
const char kStaMessage[] = "           Erreur, l'extension doit être .sta";
const char kLengthMessage[] = "           Erreur, le nom du fichier doit être au format DOS (8+3)";

struct Screen9 {
  explicit Screen9(int kind, const char* word = nullptr)
      : run(s, [kind, word](State& st) {
          st.console.SetColours(15, 2);
          st.ConversionKind = static_cast<int16_t>(kind);
          st.SourceKindWord = word ? word : (kind == 1 ? "'windows'" : "'DAI'");
          AskFileNames(st);
        }) {}
  Session s;
  RoutineRun run;
};

TEST(FileNames, ScreenForEachKind) {
  const struct {
    int kind;
    const char* word;
    const char* question;
    const char* destination;
    const char* accepted;
  } cases[] = {
      {1, "'windows'", "           Indiquez le nom du fichier texte 'windows' :",
       "           Indiquez le nom du fichier texte 'DAI' :", "out.txt"},
      {2, "'DAI'", "           Indiquez le nom du fichier texte 'DAI' :",
       "           Indiquez le nom du fichier image STA :", "out.sta"},
      {3, "'BASIC'", "           Indiquez le nom du fichier texte 'BASIC' :",
       "           Indiquez le nom du fichier image STA :", "out.sta"},
      {4, "'variable'", "           Indiquez le nom du fichier texte 'variable' :",
       "           Indiquez le nom du fichier image STA :", "out.sta"},
      {5, "'langage machine'", "           Indiquez le nom du fichier texte 'langage machine' :",
       "           Indiquez le nom du fichier image STA :", "out.sta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Screen9 screen(c.kind, c.word);
    Session& s = screen.s;
    EXPECT_EQ(s.Row(1), " écran 9");
    EXPECT_EQ(s.Row(4), "           Saisie des noms de fichiers avec l'extension");
    EXPECT_EQ(s.Row(5), "           dans le format DOS (8+3).");
    EXPECT_EQ(s.Row(8), c.question);
    EXPECT_EQ(s.Row(11), "");  // the destination comes once the source is accepted
    EXPECT_EQ(s.page().CursorRow(), 9);
    EXPECT_EQ(s.page().CursorColumn(), 12);
    s.Type("a.txt\r");
    // The question of row 11 ends with a blank after its colon.
    EXPECT_EQ(s.Row(11), c.destination);
    EXPECT_EQ(s.page().at(11, static_cast<int>(std::string(c.destination).size()) + 1).ch, ' ');
    EXPECT_EQ(s.page().CursorRow(), 12);
    s.Type(std::string(c.accepted) + "\r");
    ASSERT_TRUE(screen.run.Done());
    EXPECT_EQ(s.state.SourceName, "a.txt");
    EXPECT_EQ(s.state.DestinationName, c.accepted);
    EXPECT_EQ(s.state.OutputRow, 14);
    EXPECT_EQ(s.state.OutputColumn, 1);
    // Only the typed names stand in yellow on red.
    for (int r = 1; r <= 25; ++r) {
      if (r == 9) {
        EXPECT_EQ(s.Colours(9), "15/2:1-11 14/4:12-16 15/2:17-80");
      } else if (r == 12) {
        EXPECT_EQ(s.Colours(12), "15/2:1-11 14/4:12-18 15/2:19-80");
      } else {
        EXPECT_EQ(s.Colours(r), "15/2") << "row " << r;
      }
    }
    const Page p = s.page();
    EXPECT_EQ(p.fg, 15);
    EXPECT_EQ(p.bg, 2);
  }
}

// Each refused name shows its message on the field's message row and the
// same question again, the entry erased and the cursor back at column 12.
TEST(FileNames, RefusedNames) {
  const struct {
    int kind;
    bool destination;
    std::string entry;
    const char* message;
  } cases[] = {
      {1, false, "", kTxtMessage},
      {1, false, ".txt", kTxtMessage},
      {1, false, "PROG.TXT", kTxtMessage},
      {1, false, "prog.txt ", kTxtMessage},
      {1, false, "abcdefgh.doc", kTxtMessage},
      {1, false, "abcdefghi.txt", kLengthMessage},
      {1, false, "abcdefghi.doc", kLengthMessage},
      {1, true, "out.sta", kTxtMessage},
      {2, false, "prog.sta", kTxtMessage},
      {2, true, "out.txt", kStaMessage},
      {5, true, "OUT.STA", kStaMessage},
      {3, true, "abcdefghi.sta", kLengthMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry + (c.destination ? " as destination" : " as source"));
    Screen9 screen(c.kind);
    Session& s = screen.s;
    if (c.destination) s.Type("a.txt\r");
    const int messageRow = c.destination ? 10 : 7;
    const int entryRow = messageRow + 2;
    s.Type(c.entry + "\r");
    EXPECT_FALSE(screen.run.Done());
    EXPECT_EQ(s.Row(messageRow), c.message);
    EXPECT_EQ(s.Colours(messageRow), "15/2");
    EXPECT_EQ(s.Row(entryRow), "");
    EXPECT_EQ(s.Colours(entryRow), "15/2");
    EXPECT_EQ(s.page().CursorRow(), entryRow);
    EXPECT_EQ(s.page().CursorColumn(), 12);
    if (c.destination) {
      EXPECT_EQ(s.Row(9), "           a.txt");
    }
  }
}

TEST(FileNames, AcceptedSources) {
  for (const char* name : {"a.txt", "abcdefgh.txt", "a.b.c.txt", "sub\\x.txt", "a b.txt", "nodir/a.txt"}) {
    SCOPED_TRACE(name);
    Screen9 screen(1);
    screen.s.Type(std::string(name) + "\r");
    EXPECT_EQ(screen.s.Row(7), "");
    EXPECT_EQ(screen.s.Row(11), "           Indiquez le nom du fichier texte 'DAI' :");
    EXPECT_EQ(screen.s.page().CursorRow(), 12);
  }
}

// A shorter message replaces a longer one whole, and an accepted name
// clears the message.
TEST(FileNames, MessagesReplaceEachOther) {
  Screen9 screen(1);
  Session& s = screen.s;
  s.Type("abcdefghi.txt\r");
  EXPECT_EQ(s.Row(7), kLengthMessage);
  s.Type("a.doc\r");
  EXPECT_EQ(s.Row(7), kTxtMessage);
  s.Type("a.txt\r");
  EXPECT_EQ(s.Row(7), "");
  s.Type("b.doc\r");
  EXPECT_EQ(s.Row(10), kTxtMessage);
  s.Type("bb.txt\r");
  ASSERT_TRUE(screen.run.Done());
  EXPECT_EQ(s.Row(10), "");
  EXPECT_EQ(s.state.DestinationName, "bb.txt");
}

// A long refused entry wrapped onto the next row; the blanks that erase it
// wrap as far before the question is asked again.
TEST(FileNames, LongEntryIsErasedAcrossTheRowEnd) {
  Screen9 screen(1);
  Session& s = screen.s;
  s.Type(Repeat("w", 100) + "\r");
  EXPECT_EQ(s.Row(7), kLengthMessage);
  EXPECT_EQ(s.Row(9), "");
  EXPECT_EQ(s.Row(10), "");
  EXPECT_EQ(s.Colours(9), "15/2");
  EXPECT_EQ(s.Colours(10), "15/2");
  s.Type(Repeat("v", 255) + "\r");  // the longest line the input takes: rows 9 to 12
  for (int r = 9; r <= 12; ++r) {
    EXPECT_EQ(s.Row(r), "") << "row " << r;
    EXPECT_EQ(s.Colours(r), "15/2") << "row " << r;
  }
  s.Type("a.txt\r");
  EXPECT_EQ(s.Row(9), "           a.txt");
  EXPECT_EQ(s.Row(11), "           Indiquez le nom du fichier texte 'DAI' :");
}

// Where the cursor stands on return: column 12 of row 10 when the first
// destination was accepted, else just after the blanks that erased the last
// message.
TEST(FileNames, CursorOnReturn) {
  const struct {
    std::vector<std::string> destinations;
    int column;
  } cases[] = {
      {{"b.txt"}, 12},
      {{"b.doc", "b.txt"}, 47},
      {{"abcdefghi.txt", "b.txt"}, 68},
      {{"abcdefghi.txt", "b.doc", "b.txt"}, 47},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    Screen9 screen(1);
    Session& s = screen.s;
    s.Type("wrong\r");  // a refused source changes nothing of the destination's place
    s.Type("a.txt\r");
    for (const std::string& d : c.destinations) s.Type(d + "\r");
    ASSERT_TRUE(screen.run.Done());
    EXPECT_EQ(s.page().CursorRow(), 10);
    EXPECT_EQ(s.page().CursorColumn(), c.column);
    EXPECT_EQ(s.state.OutputRow, 14);
    EXPECT_EQ(s.state.OutputColumn, 1);
    EXPECT_EQ(s.state.DestinationName, "b.txt");
    EXPECT_TRUE(s.state.NameMessage.empty());
  }
}

}  // namespace
}  // namespace dai
