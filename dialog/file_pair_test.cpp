#include "dialog/file_pair.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/routine_run.h"
#include "tests/session.h"

namespace dai {
namespace {

using test::RoutineRun;
using test::Session;

// Opens the pair and checks it, as every conversion does, with the cursor
// where the file-name screen leaves it.
void OpenAndCheck(State& st) {
  st.console.SetColours(15, 2);
  st.console.Clear();
  st.console.Locate(10, 12);
  OpenFilePair(st);
  ReportMissingFiles(st);
}

TEST(FilePair, MissingFileReport) {
  const struct {
    const char* what;
    int kind;
    const char* source;
    const char* destination;
    std::optional<std::string> sourceBytes, destinationBytes;  // nothing: no such file
    const char* row15;  // empty: no report
  } cases[] = {
      {"source missing", 1, "DEMO.txt", "dai.txt", {}, {}, " le fichier DEMO.txt est inexistant"},
      {"stage 1 destination exempt", 1, "DEMO.txt", "dai.txt", "x", {}, ""},
      {"stage 1 empty destination exempt", 1, "DEMO.txt", "dai.txt", {}, "", " le fichier DEMO.txt est inexistant"},
      {"both missing", 2, "DEMO.txt", "DEMO.sta", {}, {}, " les fichiers DEMO.txt et DEMO.sta sont inexistants"},
      {"destination missing", 2, "DEMO.txt", "DEMO.sta", "x", {}, " le fichier DEMO.sta est inexistant"},
      {"source empty", 3, "DEMO.txt", "DEMO.sta", "", "x", " le fichier DEMO.txt est inexistant"},
      {"both empty", 4, "DEMO.txt", "DEMO.sta", "", "", " les fichiers DEMO.txt et DEMO.sta sont inexistants"},
      {"longest names", 5, "abcdefgh.txt", "abcdefgh.sta", {}, {},
       " les fichiers abcdefgh.txt et abcdefgh.sta sont inexistants"},
      {"both present", 2, "DEMO.txt", "DEMO.sta", "x", "y", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    if (c.sourceBytes) s.folder.Write(c.source, *c.sourceBytes);
    if (c.destinationBytes) s.folder.Write(c.destination, *c.destinationBytes);
    s.state.ConversionKind = static_cast<int16_t>(c.kind);
    s.state.SourceName = c.source;
    s.state.DestinationName = c.destination;
    s.state.LastKey = "?";
    RoutineRun run(s, OpenAndCheck);
    const bool reported = *c.row15 != '\0';
    EXPECT_EQ(run.Done(), !reported);
    if (reported) {
      EXPECT_EQ(s.Row(15), c.row15);
      EXPECT_EQ(s.Colours(15), "15/2");
      EXPECT_EQ(s.Row(16), " dans le répertoire de cet exécutable.");
      EXPECT_EQ(s.Row(17), " Appuyez sur une touche pour continuer...");
      EXPECT_EQ(s.Colours(17), "10/2:1-41 15/2:42-80");
      s.Type("k");
      ASSERT_TRUE(run.Done());
      EXPECT_EQ(s.state.LastKey, "k");
    } else {
      for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.Row(r), "") << "row " << r;
      EXPECT_EQ(s.page().CursorRow(), 10);
      EXPECT_EQ(s.page().CursorColumn(), 12);
      EXPECT_EQ(s.state.LastKey, "");
    }
    // Both files stay open for the menu to close, and exist on disk.
    EXPECT_TRUE(s.files.IsOpen(1));
    EXPECT_TRUE(s.files.IsOpen(2));
    EXPECT_TRUE(s.folder.Exists(c.source));
    EXPECT_TRUE(s.folder.Exists(c.destination));
  }
}

// Opening keeps what a file holds; a missing one is created empty.
TEST(FilePair, OpeningKeepsContent) {
  Session s;
  s.folder.Write("src.txt", "source bytes");
  s.state.SourceName = "src.txt";
  s.state.DestinationName = "new.sta";
  RoutineRun run(s, [](State& st) {
    OpenFilePair(st);
    st.files.CloseAll();
  });
  ASSERT_TRUE(run.Done());
  EXPECT_EQ(run.error(), nullptr);
  EXPECT_EQ(s.folder.Read("src.txt"), "source bytes");
  EXPECT_EQ(s.folder.Read("new.sta"), "");
}

// A name the system refuses fails the open; when it is the destination's,
// the source has been opened (and created) first.
TEST(FilePair, RefusedNameFails) {
  const struct {
    const char* source;
    const char* destination;
  } cases[] = {{"nodir/a.txt", "b.txt"}, {"new.txt", "nodir/b.sta"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Session s;
    s.state.SourceName = c.source;
    s.state.DestinationName = c.destination;
    RoutineRun run(s, OpenFilePair);
    ASSERT_TRUE(run.Done());
    ASSERT_NE(run.error(), nullptr);
    try {
      std::rethrow_exception(run.error());
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.number(), ErrorNumber::kPathNotFound);
    } catch (...) {
      ADD_FAILURE() << "not a platform error";
    }
    EXPECT_FALSE(s.folder.Exists("b.txt"));
    EXPECT_EQ(s.folder.Exists("new.txt"), std::string(c.source) == "new.txt");
  }
}

}  // namespace
}  // namespace dai
