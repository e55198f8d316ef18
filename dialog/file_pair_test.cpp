#include "dialog/file_pair.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/ordinary_user.h"
#include "tests/routine_run.h"
#include "tests/session.h"

namespace dai {
namespace {

using test::AsOrdinaryUser;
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

// A file that does not exist and one that is empty must give the same report, since the lengths
// are read after opening has created what was missing. With kind 1 the destination is never
// reported. The longest names, 12 characters each, make a sentence of 59 characters, which still
// fits a row of 80.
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
    // A stale key, so that the empty LastKey expected below proves that ReportMissingFiles cleared
    // it.
    s.state.LastKey = "?";
    RoutineRun run(s, OpenAndCheck);
    const bool reported = *c.row15 != '\0';
    // With a report the routine is still waiting for its key here; without one it has already
    // returned.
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
  // Nothing is written between opening and closing, so the bytes read back show what opening alone
  // does.
  RoutineRun run(s, [](State& st) {
    OpenFilePair(st);
    st.files.CloseAll();
  });
  ASSERT_TRUE(run.Done());
  EXPECT_EQ(run.error(), nullptr);
  EXPECT_EQ(s.folder.Read("src.txt"), "source bytes");
  EXPECT_EQ(s.folder.Read("new.sta"), "");
}

// A name the system refuses fails the open, with nothing created: a missing
// source is created only once the destination is open, and a source in a
// folder that does not exist fails before the destination is touched.
TEST(FilePair, RefusedNameFails) {
  const struct {
    const char* source;
    const char* destination;
    ErrorNumber error;
  } cases[] = {
      {"nodir/a.txt", "b.txt", ErrorNumber::kPathNotFound},
      {"new.txt", "nodir/b.sta", ErrorNumber::kPathNotFound},
      {"new.txt", "dir.sta", ErrorNumber::kPathFileAccessError},   // a folder
      {"new.txt", "loop.sta", ErrorNumber::kPathFileAccessError},  // a loop of links
      {"new.txt", "sock.sta", ErrorNumber::kDiskNotReady},         // a socket
      {"dls.txt", "dir.sta", ErrorNumber::kPathFileAccessError},   // a dangling link as source
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.destination);
    Session s;
    ASSERT_EQ(::mkdirat(s.folder.fd(), "dir.sta", 0777), 0);
    ASSERT_EQ(::symlinkat("loop.sta", s.folder.fd(), "loop.sta"), 0);
    ASSERT_EQ(::symlinkat("made.txt", s.folder.fd(), "dls.txt"), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sockPath = s.folder.path() + "/sock.sta";
    ASSERT_LT(sockPath.size(), sizeof address.sun_path);
    sockPath.copy(address.sun_path, sockPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    s.state.SourceName = c.source;
    s.state.DestinationName = c.destination;
    RoutineRun run(s, OpenFilePair);
    ASSERT_TRUE(run.Done());
    ::close(sock);
    ASSERT_NE(run.error(), nullptr);
    try {
      std::rethrow_exception(run.error());
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.number(), c.error);
    } catch (...) {
      ADD_FAILURE() << "not a platform error";
    }
    for (const char* name : {"b.txt", "new.txt", "made.txt"}) EXPECT_FALSE(s.folder.Exists(name)) << name;
  }
}

// A destination that the system will not let be written is refused by its
// open, before anything is written, emptied or created, the source included;
// in the transfer screens the refusal starts in lower case, as theirs do. A
// missing source that cannot be created is reported missing; another user's
// file in a sticky folder converts (the seam refuses O_CREAT on an existing
// file, as the system does there). Run as an ordinary user, whom permission
// bits stop.
struct Refusal {
  const char* what;
  const char* keys;  // from the title screen to the first name
  const char* source;
  const char* destination;
  std::vector<std::string> rows;  // from row 14, up to the key wait
  const char* menu;               // after the key
};

// Runs `c` in a folder of every kind of protected file; `appendOnly` when
// ap.sta is to be made append-only, which only root can do.
void ExpectRefusal(const Refusal& c, bool appendOnly) {
  SCOPED_TRACE(c.what);
  Session s;
  s.folder.Write("a.txt", "source");
  s.folder.Write("empty.txt", "");
  s.folder.Write("ro.txt", "old text");
  s.folder.Write("ro.sta", "old image");
  s.folder.Write("ap.sta", "old image");
  s.folder.Write("z.sta", "old image");
  ASSERT_EQ(::mkdirat(s.folder.fd(), "lk", 0777), 0);
  ASSERT_EQ(::mkdirat(s.folder.fd(), "st", 0777), 0);
  s.folder.Write("lk/in.sta", "image");
  s.folder.Write("st/dai.txt", "old text");
  ASSERT_EQ(::symlinkat("lk/gone.sta", s.folder.fd(), "dl.sta"), 0);
  ASSERT_EQ(::symlinkat("made.txt", s.folder.fd(), "dls.txt"), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "lk/in.sta", 0666, 0), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "st/dai.txt", 0666, 0), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "ap.sta", 0666, 0), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "ro.txt", 0444, 0), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "ro.sta", 0444, 0), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "z.sta", 0000, 0), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "lk", 0555, 0), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "st", 01777, 0), 0);
  if (appendOnly) {
    ASSERT_TRUE(s.folder.SetAppendOnly("ap.sta", true));
  }
  s.files.RefuseCreatingExistingFiles();
  AsOrdinaryUser(s.folder, [&] {
    std::string failed;
    auto expect = [&](const std::string& got, const std::string& want) {
      if (got != want) failed += "'" + got + "' instead of '" + want + "'; ";
    };
    s.Start();
    s.Type(c.keys);
    s.Type(std::string(c.source) + "\r" + c.destination + "\r");
    int row = 14;
    for (const std::string& text : c.rows) expect(s.Row(row++), text);
    expect(s.Row(row), " Appuyez sur une touche pour continuer...");
    s.Type("x");
    expect(s.Row(1), c.menu);
    return failed;
  });
  if (appendOnly) s.folder.SetAppendOnly("ap.sta", false);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "lk", 0755, 0), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "z.sta", 0644, 0), 0);
  EXPECT_EQ(s.folder.Read("a.txt"), "source");
  EXPECT_TRUE(s.folder.Exists("empty.txt"));
  EXPECT_EQ(s.folder.Read("empty.txt"), "");
  EXPECT_EQ(s.folder.Read("ro.txt"), "old text");
  EXPECT_EQ(s.folder.Read("ro.sta"), "old image");
  EXPECT_EQ(s.folder.Read("ap.sta"), "old image");
  EXPECT_EQ(s.folder.Read("z.sta"), "old image");
  EXPECT_EQ(s.folder.Read("lk/in.sta"), "image");
  const bool sticky = std::string(c.destination) == "st/dai.txt";
  EXPECT_EQ(s.folder.Read("st/dai.txt"), sticky ? Bytes("source\0", 7) : "old text");
  // A refusal creates nothing, not even the target of a dangling link.
  for (const char* name : {"none.txt", "made.txt", "lk/none.txt", "lk/new.sta", "lk/gone.sta"}) {
    EXPECT_FALSE(s.folder.Exists(name)) << name;
  }
}

TEST(FilePair, ProtectedFilesAreRefusedByTheirOpen) {
  const std::vector<std::string> locked = {" Erreur, le fichier lk/new.sta ne peut pas être créé :",
                                           " le répertoire est protégé en écriture.", " Aucun fichier n'a été modifié."};
  const Refusal cases[] = {
      {"stage 1", "x111", "a.txt", "ro.txt",
       {" Erreur, le fichier ro.txt est protégé en écriture.", " Aucun fichier n'a été modifié."}, " écran 11b"},
      {"stage 2, no source", "x112", "none.txt", "ro.sta",
       {" Erreur, le fichier ro.sta est protégé en écriture.", " Aucun fichier n'a été modifié."}, " écran 11b"},
      {"stage 2, empty source", "x112", "empty.txt", "ro.sta",
       {" Erreur, le fichier ro.sta est protégé en écriture.", " Aucun fichier n'a été modifié."}, " écran 11b"},
      {"stage 2, source a dangling link", "x112", "dls.txt", "ro.sta",
       {" Erreur, le fichier ro.sta est protégé en écriture.", " Aucun fichier n'a été modifié."}, " écran 11b"},
      {"stage 2, no source, an image nobody may open", "x112", "none.txt", "z.sta",
       {" Erreur, le fichier z.sta est protégé en écriture.", " Aucun fichier n'a été modifié."}, " écran 11b"},
      {"type 1", "x23", "a.txt", "ro.sta",
       {" erreur, le fichier ro.sta est protégé en écriture.", " Aucun fichier n'a été modifié."}, " écran 12"},
      {"new file in a locked folder", "x21", "a.txt", "lk/new.sta",
       {" erreur, le fichier lk/new.sta ne peut pas être créé :", " le répertoire est protégé en écriture.",
        " Aucun fichier n'a été modifié."},
       " écran 12"},
      {"no source, new file in a locked folder", "x112", "none.txt", "lk/new.sta", locked, " écran 11b"},
      {"source a dangling link, new file in a locked folder", "x112", "dls.txt", "lk/new.sta", locked, " écran 11b"},
      {"dangling link into a locked folder", "x112", "a.txt", "dl.sta",
       {" Erreur, le fichier dl.sta ne peut pas être créé :", " le répertoire est protégé en écriture.",
        " Aucun fichier n'a été modifié."},
       " écran 11b"},
      {"missing source in a locked folder", "x122", "lk/none.txt", "lk/in.sta",
       {"", " le fichier lk/none.txt est inexistant", " dans le répertoire de cet exécutable."}, " écran 11b"},
      {"another user's file in a sticky folder", "x111", "a.txt", "st/dai.txt", {"", "", "", "", "  0  ligne traitée."},
       " écran 11b"},
  };
  for (const auto& c : cases) ExpectRefusal(c, false);
}

// Only root can make a file append-only.
TEST(FilePair, AnAppendOnlyImageIsRefused) {
  {
    test::TempFolder probe;
    probe.Write("ap.sta", "");
    if (!probe.SetAppendOnly("ap.sta", true)) {
      GTEST_SKIP() << "this user or file system cannot make a file append-only (needs root)";
    }
    probe.SetAppendOnly("ap.sta", false);
  }
  ExpectRefusal({"append-only image", "x21", "a.txt", "ap.sta",
                 {" erreur, le fichier ap.sta est protégé en écriture.", " Aucun fichier n'a été modifié."},
                 " écran 12"},
                true);
}

}  // namespace
}  // namespace dai
