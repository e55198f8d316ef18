// What the screen says is on the disk: every conversion's writes reach the
// file before the result shows and its key wait begins, and a write that
// fails shows the anomaly screen before any result, the file keeping the
// writes made before it, in order.
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "convert/listing_test_support.h"
#include "tests/autopilot.h"
#include "tests/ordinary_user.h"
#include "transfer/transfer_test_files.h"

namespace dai {
namespace {

using namespace test;
using namespace std::string_literals;

struct Case {
  const char* what;
  std::string keys;         // from the title screen to the conversion's first name
  std::string source;       // "src.txt"
  std::string destination;  // its name
  std::string before;       // the destination before the conversion
  int failAt;               // the write that fails, counted from the conversion's first; 0: none
  std::string after;        // the destination while the page waits
  std::string result;       // a text that shows only once the failing write is done
  int failReadAt = 0;       // the read that fails, counted as failAt; 0: none
};

std::string Patched(std::string image, std::initializer_list<std::pair<int32_t, std::string>> pokes) {
  for (const auto& [dai, bytes] : pokes) Poke(image, dai, bytes);
  return image;
}

// The page shows `utf8` on some row.
bool Shows(Session& s, const std::string& utf8) { return PageShows(s.page(), Utf8ToCp437(utf8)); }

TEST(DiskOrder, WritesReachTheDiskBeforeTheScreenSpeaksOfThem) {
  const std::string image = PatternImage();
  const std::string dai = "AB\r";
  const std::string listing = listing::NominalListing(0x1000, "\x01\x02\x03");
  const std::string program = "\x01\x02\x03\x04", table = "\x42" "AB\x02\x00\x20"s;
  const std::string basic = TransferFile('0', "P", {Block(program), Block(table)});
  const std::string code = TransferFile('1', "MC", {Block(Address(0x0400)), Block("\x11\x22\x33")});
  const std::string variable = TransferFile('2', "AB", {Block(std::string(1, '\0')), Block("\x81\x40\x00\x00"s)});
  const std::string withTable =
      Patched(image, {{0x02A1, Address(0x1000) + Address(0x1010)}, {0x1000, "\x42" "AB\x02" + Address(0x2000)}});
  const std::string pointers = "\xEC\x02\x00\x01\xEC\x03\xF0\x03\xF5\x03\x00\x00"s;
  const Case cases[] = {
      {"stage 1", "x111", "AB\r\nCD", "dst.txt", "zzzzzzzzzz", 0, std::string("AB\rCD\0", 6), "1  lignes"},
      {"stage 1, third write", "x111", "AB\r\nCD", "dst.txt", "zzzzzzzzzz", 3, std::string("AB\0", 3), "ligne"},
      {"stage 1, first write", "x111", "AB\r\nCD", "dst.txt", "zzzzzzzzzz", 1, "", "ligne"},
      {"DAI text", "x112", dai, "img.sta", image, 0,
       Patched(image, {{0x02EE, dai + '\0'}, {0x00A2, std::string("\xEE\x02\xF0\x02\0", 5)}}), "Vous pouvez"},
      {"DAI text, second byte", "x112", dai, "img.sta", image, 2, Patched(image, {{0x02EE, std::string("A\0", 2)}}),
       "Vous pouvez"},
      {"DAI text, third pointer byte", "x112", dai, "img.sta", image, 6,
       Patched(image, {{0x02EE, dai + '\0'}, {0x00A2, std::string("\xEE\x02\0", 3)}}), "Vous pouvez"},
      {"listing", "x122", listing, "img.sta", image, 0, listing::WithCode(image, 0x1000, "\x01\x02\x03"),
       "L'adresse d'implantation"},
      {"listing, third byte", "x122", listing, "img.sta", image, 3, listing::WithCode(image, 0x1000, "\x01\x02"),
       "L'adresse d'implantation"},
      {"type 0", "x21", basic, "img.sta", image, 0,
       Patched(image, {{0x03EC, program + table + '\0'}, {0x029B, pointers}}), "La récupération"},
      {"type 0, in the program", "x21", basic, "img.sta", image, 3,
       Patched(image, {{0x03EC, std::string("\x01\x02\0", 3)}}), " début"},
      {"type 0, second pointer", "x21", basic, "img.sta", image, 12,
       Patched(image, {{0x03EC, program + table + '\0'}, {0x029B, std::string("\xEC\x02\0\0", 4)}}),
       "La récupération"},
      {"type 1", "x23", code, "img.sta", image, 0, Patched(image, {{0x0400, std::string("\x11\x22\x33\0", 4)}}),
       "L'adresse d'implantation"},
      {"type 1, second byte", "x23", code, "img.sta", image, 2, Patched(image, {{0x0400, std::string("\x11\0", 2)}}),
       "L'adresse d'implantation"},
      {"type 2", "x22", variable, "img.sta", withTable, 0,
       Patched(withTable, {{0x2002, std::string("\x81\x40\0\0\0", 5)}}), "Appuyez sur une touche"},
      {"type 2, third byte", "x22", variable, "img.sta", withTable, 3,
       Patched(withTable, {{0x2002, std::string("\x81\x40\0", 3)}}), "Appuyez sur une touche"},
      // A device gone: a read fails while the writes after the first are
      // held, and those fail too when the anomaly screen flushes them.
      {"DAI text, a read and then the held writes", "x112", dai, "img.sta", image, 2,
       Patched(image, {{0x02EE, std::string("A\0", 2)}}), "Vous pouvez", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.folder.Write("src.txt", c.source);
    s.folder.Write(c.destination, c.before);
    s.Start();
    s.Type(c.keys);
    s.files.FailWrite(c.failAt);
    s.files.FailRead(c.failReadAt);
    s.Type("src.txt\r" + c.destination + "\r");
    if (c.failAt == 0) {
      EXPECT_TRUE(Shows(s, c.result));
      EXPECT_TRUE(Shows(s, " Appuyez sur une touche pour continuer..."));
    } else {
      EXPECT_FALSE(Shows(s, c.result));
      EXPECT_TRUE(ShowsAnomaly(s.page()));
      EXPECT_EQ(s.Row(25), "Press any key to continue");
    }
    // Read while the page waits for its key.
    EXPECT_EQ(ByteChanges(c.after, s.folder.Read(c.destination)), "");
    EXPECT_EQ(s.folder.Read("src.txt"), c.source);
  }
}

// Code that ends at DAI FFFF leaves the byte after it, in the saved state's
// own data, as it was without reading it: an image that may only be written
// takes it.
TEST(DiskOrder, CodeEndingAtFFFFIntoAWriteOnlyImage) {
  Session s;
  const std::string image = PatternImage();
  s.folder.Write("mc.txt", TransferFile('1', "MC", {Block(Address(0xFFFE)), Block("\x11\x22")}));
  s.folder.Write("img.sta", image);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "mc.txt", 0644, 0), 0);
  ASSERT_EQ(::fchmodat(s.folder.fd(), "img.sta", 0222, 0), 0);
  AsOrdinaryUser(s.folder, [&] {
    StartTransfer(s, "3", "mc.txt", "img.sta");
    const std::string row = s.Row(18);
    return row == "   l'adresse de fin est : #10000" ? "" : "row 18: " + row;
  });
  ASSERT_EQ(::fchmodat(s.folder.fd(), "img.sta", 0644, 0), 0);
  EXPECT_EQ(ByteChanges(Patched(image, {{0xFFFE, "\x11\x22"}}), s.folder.Read("img.sta")), "");
}

}  // namespace
}  // namespace dai
