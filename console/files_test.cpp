#include "console/files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "console/platform_error.h"
#include "tests/bytes.h"
#include "tests/file_size_limit.h"
#include "tests/ordinary_user.h"
#include "tests/session.h"

namespace dai {
namespace {

using test::AsOrdinaryUser;
using test::FileSizeLimit;
using test::Repeat;
using test::TempFolder;

// The error number `call` raises, or 0 when it raises none.
int ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const PlatformError& e) {
    return static_cast<int>(e.number());
  }
  return 0;
}

constexpr int kBadFileNameOrNumber = 52;
constexpr int kDiskFull = 61;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kBadRecordNumber = 63;
constexpr int kBadFileName = 64;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;

off_t DiskSize(const TempFolder& folder, const std::string& name) {
  struct stat st;
  return ::fstatat(folder.fd(), name.c_str(), &st, 0) == 0 ? st.st_size : -1;
}

TEST(Files, OpenCreatesAMissingFileAndKeepsAnExistingOne) {
  TempFolder folder;
  folder.Write("old.sta", "hello");
  FileTable files(folder.fd());
  files.Open("new.txt", 1);
  files.Open("old.sta", 2);
  EXPECT_TRUE(folder.Exists("new.txt"));  // at once, not at the close
  EXPECT_EQ(DiskSize(folder, "new.txt"), 0);
  EXPECT_TRUE(files.IsOpen(1));
  EXPECT_TRUE(files.IsOpen(2));
  EXPECT_EQ(files.Length(1), 0);
  EXPECT_EQ(files.Length(2), 5);
  files.CloseAll();
  EXPECT_FALSE(files.IsOpen(1));
  EXPECT_FALSE(files.IsOpen(2));
  EXPECT_EQ(folder.Read("new.txt"), "");
  EXPECT_EQ(folder.Read("old.sta"), "hello");
  files.CloseAll();  // nothing open: nothing happens
  files.Open("old.sta", 1);  // both numbers free again
  files.Open("new.txt", 2);
  files.CloseAll();
}

// Byte P low, byte P + 1 high; bytes past the end read as 0.
TEST(Files, Read16) {
  TempFolder folder;
  Bytes content(5000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + 1);
  content[0] = 'A';
  content[1] = 'B';
  content[2] = '\x80';
  folder.Write("f.bin", content);
  FileTable files(folder.fd());
  files.Open("f.bin", 1);
  const struct {
    int32_t position;
    int16_t value;
  } cases[] = {
      {1, 0x4241},
      {2, static_cast<int16_t>(0x8042)},  // a 16-bit signed value
      {4096, static_cast<int16_t>(static_cast<uint8_t>(content[4095]) | (static_cast<uint8_t>(content[4096]) << 8))},
      {5000, static_cast<uint8_t>(content[4999])},  // the last byte, then 0
      {5001, 0},
      {100000, 0},
      {INT32_MAX, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(files.Read16(1, c.position), c.value) << c.position;
  EXPECT_EQ(files.Length(1), 5000);  // reading past the end extends nothing
  files.CloseAll();
  EXPECT_EQ(folder.Read("f.bin"), content);
}

// Writes land low byte first, extend the file and leave gaps that read as 0;
// the length counts them before they are written back, and the close writes
// exactly these bytes.
TEST(Files, WritesExtendTheFileAndCloseAllWritesThemBack) {
  const struct {
    const char* name;
    std::function<void(FileTable&)> writes;
    Bytes disk;  // "abc" before
  } cases[] = {
      {"16-bit inside", [](FileTable& f) { f.Write16(1, 1, 0x4A4B); }, "KJc"},
      {"16-bit over the end", [](FileTable& f) { f.Write16(1, 3, -2); }, Bytes("ab\xFE\xFF", 4)},
      {"32-bit", [](FileTable& f) { f.Write32(1, 2, 0x04030201); }, Bytes("a\x01\x02\x03\x04", 5)},
      {"32-bit negative", [](FileTable& f) { f.Write32(1, 4, -1); }, Bytes("abc\xFF\xFF\xFF\xFF", 7)},
      {"gap", [](FileTable& f) { f.Write16(1, 8, 0x0102); }, Bytes("abc\0\0\0\0\x02\x01", 9)},
      {"byte run", [](FileTable& f) {
         // Single bytes as 16-bit values with the high byte 0: one 0 follows.
         for (int i = 0; i < 3; ++i) f.Write16(1, 2 + i, static_cast<int16_t>('x' + i));
       },
       Bytes("axyz\0", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write("f.bin", "abc");
    FileTable files(folder.fd());
    files.Open("f.bin", 1);
    c.writes(files);
    EXPECT_EQ(files.Length(1), static_cast<int32_t>(c.disk.size()));
    for (size_t p = 1; p <= c.disk.size() + 1; ++p) {
      const uint8_t low = p <= c.disk.size() ? static_cast<uint8_t>(c.disk[p - 1]) : 0;
      const uint8_t high = p < c.disk.size() ? static_cast<uint8_t>(c.disk[p]) : 0;
      EXPECT_EQ(static_cast<uint16_t>(files.Read16(1, static_cast<int32_t>(p))), low | (high << 8)) << p;
    }
    files.CloseAll();
    EXPECT_EQ(folder.Read("f.bin"), c.disk);
  }
}

// Far past the end and over block borders: the bytes between read as 0
// before the close and stand as 0 on the disk after it.
TEST(Files, WritesFarPastTheEnd) {
  TempFolder folder;
  folder.Write("f.sta", "abc");
  FileTable files(folder.fd());
  files.Open("f.sta", 1);
  files.Write32(1, 4095, 0x44332211);  // offsets 4094-4097: two blocks
  files.Write16(1, 20000, 0x6655);
  EXPECT_EQ(files.Length(1), 20001);
  EXPECT_EQ(files.Read16(1, 4), 0);
  EXPECT_EQ(files.Read16(1, 4094), 0x1100);
  EXPECT_EQ(files.Read16(1, 4096), 0x3322);
  EXPECT_EQ(files.Read16(1, 12000), 0);
  EXPECT_EQ(files.Read16(1, 20001), 0x0066);
  // The first run went to the disk when the next write landed elsewhere;
  // the second is held until the close.
  EXPECT_EQ(DiskSize(folder, "f.sta"), 4098);
  files.CloseAll();
  Bytes expected(20001, '\0');
  expected.replace(0, 3, "abc");
  expected.replace(4094, 4, "\x11\x22\x33\x44");
  expected.replace(19999, 2, "\x55\x66");
  EXPECT_EQ(folder.Read("f.sta"), expected);
}

// Writes are held in one run of adjacent bytes, which goes to the disk when
// a write lands elsewhere or before its start, or at a flush; reads see the
// held writes, also in blocks read from the disk after them.
TEST(Files, HeldWritesReachTheDiskInOrder) {
  const struct {
    const char* name;
    std::function<void(FileTable&)> writes;
    Bytes onDisk;  // before the flush; the file held "0123456789" x 1000
    Bytes flushed;  // the first 12 bytes after it
  } cases[] = {
      {"adjacent bytes are held", [](FileTable& f) {
         f.Write16(1, 1, 'a');
         f.Write16(1, 2, 'b');
         f.Write8(1, 3, 'c');
       },
       "0123456789", "abc345678901"},
      {"a write elsewhere sends the run", [](FileTable& f) {
         f.Write16(1, 1, 'a');
         f.Write32(1, 9, 0x64636261);
       },
       Bytes("a\0" "23456789", 10), Bytes("a\0" "234567abcd", 12)},
      {"a write before the last one sends the run", [](FileTable& f) {
         f.Write16(1, 5, 0x6665);
         f.Write16(1, 3, 0x6463);
       },
       "0123ef6789", "01cdef678901"},
      {"one byte alone", [](FileTable& f) { f.Write8(1, 2, 'x'); }, "0123456789", "0x2345678901"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write("f.sta", Repeat("0123456789", 1000));
    FileTable files(folder.fd());
    files.Open("f.sta", 1);
    c.writes(files);
    EXPECT_EQ(folder.Read("f.sta").substr(0, 10), c.onDisk);
    EXPECT_EQ(Bytes({static_cast<char>(files.Read16(1, 1)), static_cast<char>(files.Read16(1, 2))}),
              c.flushed.substr(0, 2));
    files.Flush();
    EXPECT_EQ(folder.Read("f.sta").substr(0, 12), c.flushed);
    EXPECT_EQ(folder.Read("f.sta").size(), 10000u);
    files.CloseAll();
  }
  // A block first read after a write into it.
  TempFolder folder;
  folder.Write("f.sta", Bytes(10000, 'q'));
  FileTable files(folder.fd());
  files.Open("f.sta", 1);
  files.Write16(1, 9000, 0x4142);
  EXPECT_EQ(files.Read16(1, 8999), 0x4271);
  EXPECT_EQ(files.Read16(1, 9001), 0x7141);
  files.CloseAll();
}

// A write that the disk refuses (the file size limit, as a full disk): the
// file keeps the bytes that reached it, in order, and nothing after them; the
// held writes are dropped, so that the failure is reported once.
TEST(Files, ARefusedWriteKeepsWhatReachedTheDisk) {
  TempFolder folder;
  folder.Write("f.sta", "");
  FileTable files(folder.fd());
  files.Open("f.sta", 2);
  {
    FileSizeLimit limit(4096);
    files.Write16(2, 3000, 0x2A);  // a run that goes out whole
    for (int32_t p = 4001; p <= 4200; ++p) files.Write16(2, p, static_cast<int16_t>(p & 0x7F));
    EXPECT_EQ(ErrorOf([&] { files.Flush(); }), kDiskFull);
    EXPECT_EQ(files.Length(2), 4096);
    EXPECT_EQ(files.Read16(2, 4097), 0);
    EXPECT_EQ(ErrorOf([&] { files.Flush(); }), 0);
    EXPECT_EQ(ErrorOf([&] { files.CloseAll(); }), 0);
  }
  Bytes expected(4096, '\0');
  expected[2999] = 0x2A;
  for (int32_t p = 4001; p <= 4096; ++p) expected[p - 1] = static_cast<char>(p & 0x7F);
  EXPECT_EQ(folder.Read("f.sta"), expected);

  // The test seam: the third write and those after it are lost.
  folder.Write("g.sta", "abcdef");
  files.Open("g.sta", 2);
  files.FailWrite(3);
  files.Write16(2, 1, 'A');
  files.Write16(2, 2, 'B');
  files.Write16(2, 3, 'C');
  files.Write16(2, 4, 'D');
  EXPECT_EQ(ErrorOf([&] { files.CloseAll(); }), kDiskFull);
  EXPECT_EQ(folder.Read("g.sta"), Bytes("AB\0def", 6));
}

TEST(Files, EmptyDropsTheContentAndWhatWasNotWrittenBack) {
  TempFolder folder;
  folder.Write("f.txt", Bytes(10000, 'q'));
  FileTable files(folder.fd());
  files.Open("f.txt", 2);
  EXPECT_EQ(files.Read16(2, 5000), 0x7171);
  files.Write16(2, 9000, 0x4142);
  files.Empty(2);
  EXPECT_EQ(files.Length(2), 0);
  EXPECT_EQ(files.Read16(2, 1), 0);
  EXPECT_EQ(files.Read16(2, 5000), 0);
  EXPECT_EQ(DiskSize(folder, "f.txt"), 0);
  files.Write16(2, 1, 0x0D41);
  files.Write16(2, 2, 0x000D);
  files.CloseAll();
  EXPECT_EQ(folder.Read("f.txt"), Bytes("A\r\0", 3));
}

TEST(Files, RefusedOperationsRaiseNumberedErrors) {
  TempFolder folder;
  folder.Write("a.txt", "abc");
  ASSERT_EQ(::mkdirat(folder.fd(), "sub.sta", 0755), 0);
  const struct {
    const char* name;
    std::function<void(FileTable&)> call;
    int error;
  } cases[] = {
      {"read at 0", [](FileTable& f) { f.Read16(1, 0); }, kBadRecordNumber},
      {"read at -1", [](FileTable& f) { f.Read16(1, -1); }, kBadRecordNumber},
      {"write at 0", [](FileTable& f) { f.Write16(1, 0, 1); }, kBadRecordNumber},
      {"write 32 at -5", [](FileTable& f) { f.Write32(1, -5, 1); }, kBadRecordNumber},
      {"file 2 not open", [](FileTable& f) { f.Read16(2, 1); }, kBadFileNameOrNumber},
      {"length of file 2", [](FileTable& f) { f.Length(2); }, kBadFileNameOrNumber},
      {"file 3", [](FileTable& f) { f.Open("b.txt", 3); }, kBadFileNameOrNumber},
      {"number already open", [](FileTable& f) { f.Open("b.txt", 1); }, kFileAlreadyOpen},
      {"same name already open", [](FileTable& f) { f.Open("a.txt", 1); }, kFileAlreadyOpen},
      {"missing folder", [](FileTable& f) { f.Open("nodir/b.txt", 2); }, kPathNotFound},
      {"a folder", [](FileTable& f) { f.Open("sub.sta", 2); }, kPathFileAccessError},
      {"empty name", [](FileTable& f) { f.Open("", 2); }, kBadFileName},
      {"control character", [](FileTable& f) { f.Open("b\x01.txt", 2); }, kBadFileName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileTable files(folder.fd());
    files.Open("a.txt", 1);
    EXPECT_EQ(ErrorOf([&] { c.call(files); }), c.error);
    EXPECT_FALSE(files.IsOpen(2));
    EXPECT_EQ(files.Read16(1, 1), 0x6261);  // file 1 is untouched
    files.CloseAll();
  }
  EXPECT_FALSE(folder.Exists("b.txt"));
  EXPECT_FALSE(folder.Exists("nodir"));
  struct stat st;
  ASSERT_EQ(::fstatat(folder.fd(), "sub.sta", &st, 0), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(folder.Read("a.txt"), "abc");
}

TEST(Files, NamesAreCodePage437Text) {
  TempFolder folder;
  FileTable files(folder.fd());
  files.Open("r\x82sum\x82.txt", 1);  // "résumé.txt" as typed
  files.Write16(1, 1, 0x4F4B);
  files.CloseAll();
  EXPECT_EQ(folder.Read("résumé.txt"), "KO");
}

// One file under both numbers, by its name, a path to it or a link: each
// number reads what the other wrote, and the close writes it all.
TEST(Files, OneFileOpenedAsBothNumbersSharesItsContent) {
  for (const char* second : {"a.sta", "./a.sta", "link.sta", "hard.sta"}) {
    SCOPED_TRACE(second);
    TempFolder folder;
    folder.Write("a.sta", "0123456789");
    ASSERT_EQ(::symlinkat("a.sta", folder.fd(), "link.sta"), 0);
    ASSERT_EQ(::linkat(folder.fd(), "a.sta", folder.fd(), "hard.sta", 0), 0);
    FileTable files(folder.fd());
    files.Open("a.sta", 1);
    files.Open(second, 2);
    files.Write16(2, 3, 0x4241);
    files.Write16(1, 10, 0x5A59);
    EXPECT_EQ(files.Read16(1, 3), 0x4241);
    EXPECT_EQ(files.Read16(2, 10), 0x5A59);
    EXPECT_EQ(files.Length(1), 11);
    EXPECT_EQ(files.Length(2), 11);
    files.CloseAll();
    EXPECT_EQ(folder.Read("a.sta"), "01AB45678YZ");
  }
}

TEST(Files, SameFile) {
  TempFolder folder;
  folder.Write("x.txt", "x");
  folder.Write("y.txt", "x");
  ASSERT_EQ(::symlinkat("x.txt", folder.fd(), "l.txt"), 0);
  ASSERT_EQ(::linkat(folder.fd(), "x.txt", folder.fd(), "h.txt", 0), 0);
  ASSERT_EQ(::mkdirat(folder.fd(), "d", 0755), 0);
  const FileTable files(folder.fd());
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"x.txt", "x.txt", true},      {"x.txt", "./x.txt", true},  {"./x.txt", "././x.txt", true},
      {"x.txt", "d/../x.txt", true}, {"l.txt", "x.txt", true},    {"x.txt", "h.txt", true},
      {"x.txt", "y.txt", false},     {"x.txt", "no.txt", false},  {"no.txt", "./no.txt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files.SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(files.SameFile(c.b, c.a), c.same) << c.b << " " << c.a;
  }
  EXPECT_FALSE(folder.Exists("no.txt"));
}

// The conversions go byte by byte through 2-byte reads and writes over files
// of tens of kilobytes: this must stay fast and must not reach the disk per
// byte.
TEST(Files, ByteAtATimeAccessIsCachedAndLinear) {
  TempFolder folder;
  Bytes source(65536, '\0');
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i % 251);
  folder.Write("src.txt", source);
  folder.Write("dst.sta", Bytes(200000, 'I'));
  FileTable files(folder.fd());
  files.Open("src.txt", 1);
  files.Open("dst.sta", 2);
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 8; ++round) {
    for (int32_t p = 1; p <= 65536; ++p) {
      const int16_t byte = files.Read16(1, p) & 0xFF;
      files.Write16(2, 82293 + p, byte);
    }
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(2));
  Bytes expected(200000, 'I');
  expected.replace(82293, source.size(), source);
  expected[82293 + 65536] = '\0';
  files.Flush();
  EXPECT_EQ(folder.Read("dst.sta"), expected);
  files.CloseAll();
  EXPECT_EQ(folder.Read("dst.sta"), expected);
}

// A file that cannot be opened for reading and writing is opened for reading
// only, failing that for writing only; what the access does not allow is an
// error, and a file that allows neither is refused.
TEST(Files, OpenFallsBackToReadOnlyThenWriteOnly) {
  TempFolder folder;
  folder.Write("ro.txt", "AB");
  folder.Write("wo.txt", "hello");
  folder.Write("none.txt", "x");
  ASSERT_EQ(::fchmodat(folder.fd(), "ro.txt", 0444, 0), 0);
  ASSERT_EQ(::fchmodat(folder.fd(), "wo.txt", 0222, 0), 0);
  ASSERT_EQ(::fchmodat(folder.fd(), "none.txt", 0, 0), 0);
  ASSERT_EQ(::mkdirat(folder.fd(), "locked", 0777), 0);
  folder.Write("locked/in.txt", "in");
  ASSERT_EQ(::fchmodat(folder.fd(), "locked/in.txt", 0666, 0), 0);
  ASSERT_EQ(::fchmodat(folder.fd(), "locked", 0555, 0), 0);
  AsOrdinaryUser(folder, [&] {
    std::string failed;
    auto check = [&](bool ok, const char* what) {
      if (!ok) failed += std::string(what) + "; ";
    };
    FileTable files(folder.fd());
    check(ErrorOf([&] { files.Open("ro.txt", 1); }) == 0, "read-only file not opened");
    if (files.IsOpen(1)) {
      check(files.Read16(1, 1) == 0x4241, "read-only file not read");
      check(files.Length(1) == 2, "length of the read-only file");
      check(ErrorOf([&] { files.Write16(1, 1, 0); }) == kPathFileAccessError, "write to a read-only file");
      check(ErrorOf([&] { files.Empty(1); }) == kPathFileAccessError, "read-only file emptied");
    }
    check(ErrorOf([&] { files.Open("wo.txt", 2); }) == 0, "write-only file not opened");
    if (files.IsOpen(2)) {
      check(ErrorOf([&] { files.Read16(2, 1); }) == kBadFileMode, "read from a write-only file");
      check(files.Length(2) == 5, "length of the write-only file");
      for (int32_t p = 1; p <= 3000; ++p) files.Write16(2, p, static_cast<int16_t>('a' + p % 26));
      check(DiskSize(folder, "wo.txt") == 5, "a write-only file written to the disk write by write");
      files.Write32(2, 5001, 0x34333231);
      files.Write16(2, 2, 0x5A5A);  // back inside what was written
      check(files.Length(2) == 5004, "length after writes");
    }
    files.CloseAll();
    check(ErrorOf([&] { files.Open("none.txt", 1); }) == kPathFileAccessError, "unreadable, unwritable file");
    Opened opened = Opened::kYes;
    check(ErrorOf([&] { opened = files.Open("locked/new.txt", 1); }) == 0 && opened == Opened::kCreateRefused &&
              !files.IsOpen(1),
          "new file in a folder that refuses it");
    check(ErrorOf([&] { files.Open("locked/in.txt", 1); }) == 0, "writable file in a locked folder");
    if (files.IsOpen(1)) files.Write16(1, 3, 0x0021);
    files.CloseAll();
    return failed;
  });
  if (testing::Test::IsSkipped() || HasFailure()) return;
  ASSERT_EQ(::fchmodat(folder.fd(), "wo.txt", 0644, 0), 0);
  Bytes expected;
  for (int p = 1; p <= 3000; ++p) expected += static_cast<char>('a' + p % 26);
  expected += '\0';
  expected[1] = 'Z';
  expected[2] = 'Z';
  expected += Bytes(1999, '\0') + "1234";
  const Bytes written = folder.Read("wo.txt");
  EXPECT_EQ(written.size(), expected.size());
  const auto [differs, _] = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
  EXPECT_EQ(differs - written.begin(), static_cast<std::ptrdiff_t>(written.size())) << "first difference";
  EXPECT_EQ(folder.Read("ro.txt"), "AB");
  EXPECT_EQ(folder.Read("locked/in.txt"), Bytes("in!\0", 4));
  EXPECT_FALSE(folder.Exists("locked/new.txt"));
}

// What is not a plain file is refused at once, whatever its mode: a pipe
// opened for reading alone would otherwise wait for a writer forever.
TEST(Files, PipesAndDevicesAreRefusedWithoutWaiting) {
  TempFolder folder;
  for (const auto& [name, mode] : {std::pair{"rw.txt", 0666}, {"ro.txt", 0444}, {"wo.txt", 0222}}) {
    ASSERT_EQ(::mkfifoat(folder.fd(), name, 0600), 0);
    ASSERT_EQ(::fchmodat(folder.fd(), name, static_cast<mode_t>(mode), 0), 0);
  }
  AsOrdinaryUser(folder, [&] {
    ::alarm(10);  // a hanging open ends the test instead of the run
    std::string failed;
    FileTable files(folder.fd());
    for (const char* name : {"rw.txt", "ro.txt", "wo.txt", "/dev/zero"}) {
      const auto start = std::chrono::steady_clock::now();
      if (ErrorOf([&] { files.Open(name, 1); }) == 0) failed += std::string(name) + " opened; ";
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) failed += std::string(name) + " waited; ";
      files.CloseAll();
    }
    ::alarm(0);
    return failed;
  });
}

// The open decides what may be written: an existing file is opened without
// O_CREAT (the seam refuses O_CREAT on an existing file, as a sticky folder
// does for another user's file), only a missing one is created, and what the
// system refuses comes back as the refusal, with nothing created; a file to
// be written that may not even be read is refused the same way. Without
// creating, a missing file is left missing. As an ordinary user.
TEST(Files, TheOpenDecidesWhatMayBeWritten) {
  TempFolder folder;
  ASSERT_EQ(::mkdirat(folder.fd(), "sticky", 0777), 0);
  for (const char* name : {"rw.sta", "ro.sta", "sticky/theirs.sta"}) {
    folder.Write(name, "x");
    ASSERT_EQ(::fchmodat(folder.fd(), name, 0666, 0), 0);
  }
  ASSERT_EQ(::fchmodat(folder.fd(), "sticky", 01777, 0), 0);
  ASSERT_EQ(::fchmodat(folder.fd(), "ro.sta", 0444, 0), 0);
  folder.Write("none.sta", "x");
  ASSERT_EQ(::fchmodat(folder.fd(), "none.sta", 0000, 0), 0);
  ASSERT_EQ(::mkdirat(folder.fd(), "locked", 0777), 0);
  folder.Write("locked/in.sta", "in");
  ASSERT_EQ(::fchmodat(folder.fd(), "locked/in.sta", 0666, 0), 0);
  ASSERT_EQ(::fchmodat(folder.fd(), "locked", 0555, 0), 0);
  ASSERT_EQ(::symlinkat("locked/gone.sta", folder.fd(), "dangling.sta"), 0);
  ASSERT_EQ(::symlinkat("made.sta", folder.fd(), "link.sta"), 0);
  // A running executable cannot be written.
  std::ifstream sleep("/bin/sleep", std::ios::binary);
  folder.Write("busy.sta", std::string(std::istreambuf_iterator<char>(sleep), {}));
  ASSERT_EQ(::fchmodat(folder.fd(), "busy.sta", 0755, 0), 0);
  // The pipe's end closes at the exec: from then on the file is running.
  int execed[2];
  ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
  const std::string busyPath = folder.path() + "/busy.sta";
  const pid_t busy = ::fork();
  if (busy == 0) {
    ::execl(busyPath.c_str(), "sleep", "30", nullptr);
    ::_exit(127);
  }
  ::close(execed[1]);
  char none;
  while (::read(execed[0], &none, 1) < 0 && errno == EINTR) {
  }
  ::close(execed[0]);

  AsOrdinaryUser(folder, [&] {
    constexpr int kYes = static_cast<int>(Opened::kYes);
    constexpr int kWriteRefused = static_cast<int>(Opened::kWriteRefused);
    constexpr int kCreateRefused = static_cast<int>(Opened::kCreateRefused);
    constexpr int kMissing = static_cast<int>(Opened::kMissing);
    const struct {
      const char* name;
      int result;  // an Opened, or minus the error number raised
      bool create = true;  // Open to be written; else OpenExisting
    } cases[] = {
        {"rw.sta", kYes},
        {"ro.sta", kWriteRefused},
        {"busy.sta", kWriteRefused},
        {"none.sta", kWriteRefused},
        {"sticky/theirs.sta", kYes},
        {"new.sta", kYes},
        {"link.sta", kYes},
        {"locked/in.sta", kYes},
        {"locked/new.sta", kCreateRefused},
        {"dangling.sta", kCreateRefused},
        {"nodir/new.sta", -kPathNotFound},
        {"locked", -kPathFileAccessError},  // a folder
        {"ro.sta", kYes, false},
        {"missing.txt", kMissing, false},
        {"dangling.sta", kMissing, false},
        {"nodir/new.txt", -kPathNotFound, false},
    };
    std::string failed;
    FileTable files(folder.fd());
    files.RefuseCreatingExistingFiles();
    for (const auto& c : cases) {
      int result = 0;
      auto open = [&] { return c.create ? files.Open(c.name, 2, true) : files.OpenExisting(c.name, 2); };
      if (const int error = ErrorOf([&] { result = static_cast<int>(open()); })) result = -error;
      if (result != c.result) failed += std::string(c.name) + " gave " + std::to_string(result) + "; ";
      // Only a file open for writing is held.
      if (files.IsOpen(2) != (result == kYes)) failed += std::string(c.name) + " held; ";
      files.CloseAll();
    }
    return failed;
  });
  ::kill(busy, SIGKILL);
  ::waitpid(busy, nullptr, 0);
  EXPECT_TRUE(folder.Exists("new.sta"));
  EXPECT_TRUE(folder.Exists("made.sta"));
  EXPECT_FALSE(folder.Exists("locked/new.sta"));
  EXPECT_FALSE(folder.Exists("locked/gone.sta"));
  EXPECT_FALSE(folder.Exists("missing.txt"));
  for (const char* name : {"ro.sta", "sticky/theirs.sta", "rw.sta"}) EXPECT_EQ(folder.Read(name), "x");
}

// An append-only file cannot be written in place; only root can make one.
TEST(Files, AnAppendOnlyFileIsRefused) {
  TempFolder folder;
  folder.Write("append.sta", "x");
  if (!folder.SetAppendOnly("append.sta", true)) {
    GTEST_SKIP() << "this user or file system cannot make a file append-only (needs root)";
  }
  FileTable files(folder.fd());
  EXPECT_EQ(files.Open("append.sta", 2, true), Opened::kWriteRefused);
  EXPECT_FALSE(files.IsOpen(2));
  // Without a write to come it is opened for reading.
  EXPECT_EQ(files.Open("append.sta", 1), Opened::kYes);
  EXPECT_EQ(files.Read16(1, 1), 'x');
  files.CloseAll();
  folder.SetAppendOnly("append.sta", false);
  EXPECT_EQ(folder.Read("append.sta"), "x");
}

}  // namespace
}  // namespace dai
