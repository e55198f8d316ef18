#include "convert/windows_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/session.h"
#include "tests/text_road.h"

namespace dai {
namespace {

using test::ByteChanges;
using test::FromHex;
using test::Repeat;
using test::RunStage;
using test::Session;
using test::ToStageMenu;

const char kPrompt[] = " Appuyez sur une touche pour continuer...";
const char kSameName[] = " Erreur, les deux fichiers portent le même nom.";

struct ByteCase {
  const char* what;
  std::string source;
  std::string dai;
  const char* message;
};

// Each case starts with a destination that holds more than the new DAI text:
// nothing of it may remain.
TEST(WindowsText, ConvertsByteForByte) {
  const ByteCase cases[] = {
      {"two lines", FromHex("41 0D 0A 42 43 0D 0A"), FromHex("41 0D 42 43 0D 00"), "  2  lignes traitées."},
      {"no line end", "ABC", FromHex("41 42 43 00"), "  0  ligne traitée."},
      {"one line end alone", FromHex("0D 0A"), FromHex("0D 00"), "  1  lignes traitées."},
      {"lone CR then a byte", FromHex("0D 41"), FromHex("0D 41 00"), "  0  ligne traitée."},
      {"lone LF then a byte", FromHex("0A 41"), FromHex("0A 41 00"), "  0  ligne traitée."},
      {"CR before a pair", FromHex("0D 0D 0A"), FromHex("0D 0D 00"), "  1  lignes traitées."},
      {"LF before a pair", FromHex("0A 0D 0A"), FromHex("0A 0D 00"), "  1  lignes traitées."},
      {"ends with a lone CR", FromHex("41 0D 0A 42 0D"), FromHex("41 0D 42 0D 00"), "  1  lignes traitées."},
      {"last line without end", FromHex("41 0D 0A 42 43"), FromHex("41 0D 42 43 00"), "  1  lignes traitées."},
      {"one byte", FromHex("0D"), FromHex("0D 00"), "  0  ligne traitée."},
      {"zeros inside", FromHex("00 41 00 0D 0A 00"), FromHex("00 41 00 0D 00 00"), "  1  lignes traitées."},
      {"two pairs in a row", FromHex("0D 0A 0D 0A"), FromHex("0D 0D 00"), "  2  lignes traitées."},
      {"LF CR is no pair", FromHex("0A 0D 41"), FromHex("0A 0D 41 00"), "  0  ligne traitée."},
      {"high bytes", FromHex("FF 0D 0A 80 0D FF 0A"), FromHex("FF 0D 80 0D FF 0A 00"), "  1  lignes traitées."},
      {"125 lines", Repeat("10 PRINT\r\n", 125), Repeat("10 PRINT\r", 125) + '\0', "  125  lignes traitées."},
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.folder.Write("win.txt", c.source);
    s.folder.Write("dai.txt", std::string(2000, 'Z'));
    ToStageMenu(s);
    RunStage(s, "1", "win.txt", "dai.txt");
    EXPECT_EQ(s.Row(18), c.message);
    EXPECT_EQ(s.Colours(18), "15/2");
    EXPECT_EQ(s.Row(19), kPrompt);
    EXPECT_EQ(s.Colours(19), "10/2:1-41 15/2:42-80");
    EXPECT_EQ(s.page().CursorRow(), 20);
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 11b");
    EXPECT_EQ(s.folder.Read("dai.txt"), c.dai);
    EXPECT_EQ(s.folder.Read("win.txt"), c.source);
  }
}

TEST(WindowsText, CreatesAMissingDestination) {
  Session s;
  s.folder.Write("win.txt", "10 REM\r\n");
  ToStageMenu(s, "2");  // stage 1 is the same for a listing
  RunStage(s, "1", "win.txt", "new.txt");
  EXPECT_EQ(s.Row(15), "");  // no missing-file report for the destination
  EXPECT_EQ(s.Row(18), "  1  lignes traitées.");
  s.Type("x");
  EXPECT_EQ(s.folder.Read("new.txt"), "10 REM\r" + std::string(1, '\0'));
}

// The positions of a text are 16-bit: 32767 bytes are converted whole; a
// longer source is refused before the destination is emptied or written.
TEST(WindowsText, LongestSourceAndRefusalOfALongerOne) {
  std::string longest = Repeat("0400 C3 00 10\r\n", 2184);  // 32760 bytes
  longest += "ABCDEF\r";
  ASSERT_EQ(longest.size(), 32767u);
  std::string dai = Repeat("0400 C3 00 10\r", 2184) + "ABCDEF\r" + '\0';
  {
    Session s;
    s.folder.Write("big.txt", longest);
    ToStageMenu(s);
    RunStage(s, "1", "big.txt", "dai.txt");
    EXPECT_EQ(s.Row(18), "  2184  lignes traitées.");
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 11b");
    EXPECT_EQ(ByteChanges(dai, s.folder.Read("dai.txt")), "");
  }
  for (const size_t size : {size_t{32768}, size_t{70000}}) {
    SCOPED_TRACE(size);
    Session s;
    const std::string source = Repeat("X", static_cast<int>(size));
    s.folder.Write("big.txt", source);
    s.folder.Write("dai.txt", "earlier text\r");
    ToStageMenu(s);
    RunStage(s, "1", "big.txt", "dai.txt");
    EXPECT_EQ(s.Row(18), " Erreur, le fichier big.txt est trop long (plus de 32767 octets).");
    EXPECT_EQ(s.Colours(18), "15/2");
    EXPECT_EQ(s.Row(19), kPrompt);
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 11b");
    EXPECT_EQ(s.folder.Read("dai.txt"), "earlier text\r");
    EXPECT_EQ(s.folder.Read("big.txt"), source);
  }
}

// Names that denote one file are refused before anything is opened: the
// source is never emptied under the destination's name.
TEST(WindowsText, RefusesTwoNamesOfOneFile) {
  struct Case {
    const char* what;
    const char* source;
    const char* destination;
  };
  const Case cases[] = {
      {"equal names", "a.txt", "a.txt"},
      {"path prefix", "./a.txt", "a.txt"},
      {"folder and back", "d/../a.txt", "a.txt"},
      {"symbolic link", "a.txt", "link.txt"},
      {"hard link", "hard.txt", "a.txt"},
  };
  const std::string text = "10 PRINT\r\n20 END\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.folder.Write("a.txt", text);
    ASSERT_EQ(::mkdirat(s.folder.fd(), "d", 0755), 0);
    ASSERT_EQ(::symlinkat("a.txt", s.folder.fd(), "link.txt"), 0);
    ASSERT_EQ(::linkat(s.folder.fd(), "a.txt", s.folder.fd(), "hard.txt", 0), 0);
    ToStageMenu(s);
    RunStage(s, "1", c.source, c.destination);
    EXPECT_EQ(s.Row(18), kSameName);
    EXPECT_EQ(s.Row(19), kPrompt);
    EXPECT_FALSE(s.files.IsOpen(1));
    EXPECT_FALSE(s.files.IsOpen(2));
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 11b");
    EXPECT_EQ(s.folder.Read("a.txt"), text);
  }
}

TEST(WindowsText, EqualNamesOfAMissingFileCreateNothing) {
  Session s;
  ToStageMenu(s);
  RunStage(s, "1", "none.txt", "none.txt");
  EXPECT_EQ(s.Row(18), kSameName);
  s.Type("x");
  EXPECT_FALSE(s.folder.Exists("none.txt"));
}

// Names that differ in case are two files where the file system tells case
// apart, and one file where it does not: converted in the first case,
// refused in the second.
TEST(WindowsText, NamesThatDifferInCase) {
  Session s;
  s.folder.Write("a.txt", "A\r\n");
  const bool caseBlind = s.folder.Exists("A.txt");
  ToStageMenu(s);
  RunStage(s, "1", "a.txt", "A.txt");
  if (caseBlind) {
    EXPECT_EQ(s.Row(18), kSameName);
  } else {
    EXPECT_EQ(s.Row(18), "  1  lignes traitées.");
  }
  s.Type("x");
  EXPECT_EQ(s.folder.Read("a.txt"), "A\r\n");
  if (!caseBlind) {
    EXPECT_EQ(s.folder.Read("A.txt"), FromHex("41 0D 00"));
  }
}

// A missing or empty source is reported; the destination is neither
// emptied nor written, and screen 11b comes back with the files closed.
TEST(WindowsText, MissingSourceLeavesTheDestination) {
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty source" : "missing source");
    Session s;
    if (exists) s.folder.Write("DEMO.txt", "");
    s.folder.Write("dai.txt", "kept\r");
    ToStageMenu(s);
    RunStage(s, "1", "DEMO.txt", "dai.txt");
    EXPECT_EQ(s.Row(15), " le fichier DEMO.txt est inexistant");
    EXPECT_EQ(s.Row(16), " dans le répertoire de cet exécutable.");
    EXPECT_EQ(s.Row(17), kPrompt);
    EXPECT_EQ(s.Row(18), "");
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 11b");
    EXPECT_FALSE(s.files.IsOpen(1));
    EXPECT_FALSE(s.files.IsOpen(2));
    EXPECT_EQ(s.folder.Read("dai.txt"), "kept\r");
    EXPECT_EQ(s.folder.Read("DEMO.txt"), "");
  }
}

// The same stage run twice on screen 11b: the second, shorter text replaces
// the first whole.
TEST(WindowsText, SecondRunReplacesTheFirst) {
  Session s;
  s.folder.Write("long.txt", "10 PRINT \"LONG LINE\"\r\n20 END\r\n");
  s.folder.Write("short.txt", "1\r\n");
  ToStageMenu(s);
  RunStage(s, "1", "long.txt", "dai.txt");
  s.Type("x");
  RunStage(s, "1", "short.txt", "dai.txt");
  EXPECT_EQ(s.Row(18), "  1  lignes traitées.");
  s.Type("x");
  EXPECT_EQ(s.folder.Read("dai.txt"), FromHex("31 0D 00"));
}

}  // namespace
}  // namespace dai
