/*
 * Runs whole machine code conversions through the screens, from a transfer file and a patterned
 * image written to a folder. Each test then checks the rows shown at the key wait and compares the
 * image byte by byte with an expected copy, so stray writes show up as well as missing ones.
 * Accepted programs and refused ones are covered, with cases on both sides of the length and
 * address limits.
 */
#include "transfer/machine_code_transfer.h"

#include <gtest/gtest.h>

#include "transfer/transfer_test_files.h"

namespace dai {
namespace {

using namespace test;

// Test code of n bytes: C3, C4, CD and so on. As 7 is odd, the low bytes of i * 7 repeat only
// after 256 steps, so code copied a few bytes off its place would not match.
std::string Code(size_t n) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(0xC3 ^ (i * 7));
  return out;
}

// The code at its load address, unsigned, and the five rows from row 16.
TEST(MachineCodeTransfer, CodeAtItsLoadAddress) {
  struct Case {
    const char* what;
    std::string file;
    uint16_t load;
    std::string code;
    std::string start, end;  // the two addresses as shown
  };
  // 32767 is the longest block a signed 16-bit BlockLength can hold; loaded at 1000 it ends at
  // 8FFF.
  const std::string code123 = Code(0x123), longCode = Code(32767);
  const Case cases[] = {
      {"0400", TransferFile('1', "MC", {Block(Address(0x0400)), Block(code123)}), 0x0400, code123, "400", "523"},
      {"8000", TransferFile('1', "MC", {Block(Address(0x8000)), Block("\x01\x02")}), 0x8000, "\x01\x02", "8000",
       "8002"},
      {"0000", TransferFile('1', "MC", {Block(Address(0x0000)), Block("\x09")}), 0x0000, "\x09", "0", "1"},
      {"empty code", TransferFile('1', "MC", {Block(Address(0x1234)), Block("")}), 0x1234, "", "1234", "1234"},
      {"ends after block 2", TransferFile('1', "MC", {Block(Address(0x1234))}), 0x1234, "", "1234", "1234"},
      // Block 2's length field is never read: the address is taken as 2 bytes.
      {"block 2 length ignored", TransferFile('1', "MC", {Block(Address(0x2000), 7), Block("\x05")}), 0x2000,
       "\x05", "2000", "2001"},
      {"code past position 32767", TransferFile('1', "MC", {Block(Address(0x1000)), Block(longCode)}), 0x1000,
       longCode, "1000", "8FFF"},
  };
  for (const Case& c : cases) {
    Session s;
    s.folder.Write("mc.txt", c.file);
    s.folder.Write("util.sta", PatternImage());
    StartTransfer(s, "3", "mc.txt", "util.sta");
    EXPECT_EQ(s.Row(14), "Nom du programme : MC") << c.what;
    EXPECT_EQ(s.Row(15), "") << c.what;
    EXPECT_EQ(s.Row(16), " L'adresse d'implantation du programme") << c.what;
    EXPECT_EQ(s.Row(17), " en langage machine est : #" + c.start + ",") << c.what;
    EXPECT_EQ(s.Row(18), "   l'adresse de fin est : #" + c.end) << c.what;
    EXPECT_EQ(s.Row(19), " Veuillez noter ces informations, utiles pour la sauvegarde,") << c.what;
    EXPECT_EQ(s.Row(20), " après transfert dans l'émulateur MESS.") << c.what;
    EXPECT_EQ(s.Row(21), " Appuyez sur une touche pour continuer...") << c.what;
    EXPECT_EQ(s.Colours(21), "10/2:1-41 15/2:42-80") << c.what;
    // The transfer file is closed while the key wait is still on, because the copy closes the
    // files before the addresses are shown.
    EXPECT_FALSE(s.files.IsOpen(1)) << c.what;
    std::string expected = PatternImage();
    // A 0 is expected right after the code: two bytes at 8000 also leave 8002 at 0. An empty block
    // writes nothing, so the image must stay as it was.
    if (!c.code.empty()) Poke(expected, c.load, c.code + '\0');
    EXPECT_EQ(ByteChanges(expected, s.folder.Read("util.sta")), "") << c.what;
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 12") << c.what;
  }
}

// Code whose last byte is DAI FFFF fits; the byte after the memory image,
// which belongs to the saved state, keeps its value.
TEST(MachineCodeTransfer, CodeEndingOnTheLastAddress) {
  Session s;
  s.folder.Write("mc.txt", TransferFile('1', "T", {Block(Address(0xFFFD)), Block("\x11\x22\x33")}));
  s.folder.Write("util.sta", PatternImage());
  StartTransfer(s, "3", "mc.txt", "util.sta");
  // FFFD plus 3 bytes is 10000, one past the last byte and so a five-digit address, though the
  // program itself fits.
  EXPECT_EQ(s.Row(18), "   l'adresse de fin est : #10000");
  std::string expected = PatternImage();
  Poke(expected, 0xFFFD, "\x11\x22\x33");
  EXPECT_EQ(ByteChanges(expected, s.folder.Read("util.sta")), "");
}

// Covers two refusals made after the name is shown: a length that turns negative in 16 bits, and a
// last byte beyond FFFF.
TEST(MachineCodeTransfer, RefusedBeforeAnyWrite) {
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  // The first two files hold only two data bytes, yet the length message wins because the sign is
  // tested before the missing bytes are counted. The other two both end at 10000, one too far:
  // FFFF + 2 - 1 and 8002 + 7FFF - 1.
  const Case cases[] = {
      {"length 8000", TransferFile('1', "T", {Block(Address(0x1000)), Block("ab", 0x8000)}),
       " erreur, un bloc du fichier dépasse 32767 octets."},
      {"length FFFF", TransferFile('1', "T", {Block(Address(0x1000)), Block("ab", 0xFFFF)}),
       " erreur, un bloc du fichier dépasse 32767 octets."},
      {"past FFFF", TransferFile('1', "T", {Block(Address(0xFFFF)), Block("ab")}),
       " erreur, le programme finirait en #10000, au-delà de #FFFF."},
      {"far past FFFF", TransferFile('1', "T", {Block(Address(0x8002)), Block(Code(0x7FFF))}),
       " erreur, le programme finirait en #10000, au-delà de #FFFF."},
  };
  for (const Case& c : cases) {
    Session s;
    s.folder.Write("mc.txt", c.file);
    s.folder.Write("util.sta", PatternImage());
    StartTransfer(s, "3", "mc.txt", "util.sta");
    EXPECT_EQ(s.Row(14), "Nom du programme : T") << c.what;
    EXPECT_EQ(s.Row(16), c.message) << c.what;
    EXPECT_EQ(s.Row(17), " L'image n'a pas été modifiée.") << c.what;
    EXPECT_EQ(s.Row(18), " Appuyez sur une touche pour continuer...") << c.what;
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 12") << c.what;
    EXPECT_EQ(ByteChanges(PatternImage(), s.folder.Read("util.sta")), "") << c.what;
  }
}

}  // namespace
}  // namespace dai
