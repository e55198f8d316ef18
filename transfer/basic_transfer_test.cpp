#include "transfer/basic_transfer.h"

#include <gtest/gtest.h>

#include "transfer/transfer_test_files.h"

namespace dai {
namespace {

using namespace test;

std::string Bytes16(uint16_t v) { return Address(v); }

// The image a complete conversion leaves: program and table from DAI 03EC,
// a 0 after them, and the pointers 029B to 02A6.
std::string ConvertedImage(const std::string& program, const std::string& table, std::string image = PatternImage()) {
  const std::string both = program + table;
  if (!both.empty()) Poke(image, 0x03EC, both + (0x03EC + both.size() <= 0xFFFF ? std::string(1, '\0') : ""));
  const auto tableStart = static_cast<uint16_t>(0x03EC + program.size());
  const auto tableEnd = static_cast<uint16_t>(tableStart + table.size() - 1);
  Poke(image, 0x029B,
       Bytes16(0x02EC) + Bytes16(0x0100) + Bytes16(0x03EC) + Bytes16(tableStart) + Bytes16(tableEnd) + Bytes16(0));
  return image;
}

std::string Filled(size_t n, int seed) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 13 + seed) % 256);
  return out;
}

TEST(BasicTransfer, ProgramTableAndPointers) {
  Session s;
  const std::string program = Filled(5, 1), table = Filled(4, 2);
  s.folder.Write("prog.txt", TransferFile('0', "DEMO", {Block(program), Block(table)}));
  s.folder.Write("basic.sta", PatternImage());
  StartTransfer(s, "1", "prog.txt", "basic.sta");
  EXPECT_EQ(s.Row(14), "Nom du programme : DEMO");
  for (int r : {15, 16, 17, 20}) EXPECT_EQ(s.Row(r), "") << r;
  EXPECT_EQ(s.Row(18), " début : 3EC");
  EXPECT_EQ(s.Row(19), "   fin : 3F1");
  EXPECT_EQ(s.Row(21), " La récupération dans MESS est obligatoire avant");
  EXPECT_EQ(s.Row(22), " l'incorporation d'éventuelles variables.");
  EXPECT_EQ(s.Row(23), " Appuyez sur une touche pour continuer...");
  EXPECT_EQ(s.Colours(22), "15/2");
  EXPECT_EQ(s.Colours(23), "10/2:1-41 15/2:42-80");
  EXPECT_FALSE(s.files.IsOpen(1));
  const std::string expected = ConvertedImage(program, table);
  EXPECT_EQ(expected.substr(Offset(0x029B), 12), std::string("\xEC\x02\x00\x01\xEC\x03\xF1\x03\xF4\x03\x00\x00", 12));
  EXPECT_EQ(ByteChanges(expected, s.folder.Read("basic.sta")), "");

  // The menu again; the same file once more leaves the image as it was.
  s.Type("x");
  EXPECT_EQ(s.Row(1), " écran 12");
  s.Type("1prog.txt\rbasic.sta\r");
  EXPECT_EQ(s.Row(18), " début : 3EC");
  EXPECT_EQ(ByteChanges(expected, s.folder.Read("basic.sta")), "");
}

// Empty blocks, a file that ends after its program and the largest file that
// still fits.
TEST(BasicTransfer, EmptyShortAndLongFiles) {
  struct Case {
    const char* what;
    std::string file;
    std::string program, table;
    std::string end;  // end of row 19
  };
  const std::string big = Filled(0x1234, 3);
  // The table's length field at 32767 and 32768: the last place it can be read.
  const std::string longest = Filled(32767 - 10 - 1, 4);
  const Case cases[] = {
      {"both empty", TransferFile('0', "P", {Block(""), Block("")}), "", "", "3EC"},
      {"empty table", TransferFile('0', "P", {Block(big), Block("")}), big, "", "1620"},
      {"ends after the program", TransferFile('0', "P", {Block("ab")}), "ab", "", "3EE"},
      {"longest", TransferFile('0', "L", {Block(longest), Block("")}), longest, "", "83E0"},
  };
  for (const Case& c : cases) {
    Session s;
    s.folder.Write("prog.txt", c.file);
    s.folder.Write("basic.sta", PatternImage());
    StartTransfer(s, "1", "prog.txt", "basic.sta");
    EXPECT_EQ(s.Row(18), " début : 3EC") << c.what;
    EXPECT_EQ(s.Row(19), "   fin : " + c.end) << c.what;
    EXPECT_EQ(s.Row(23), " Appuyez sur une touche pour continuer...") << c.what;
    EXPECT_EQ(ByteChanges(ConvertedImage(c.program, c.table), s.folder.Read("basic.sta")), "") << c.what;
  }
}

// A program and table that end exactly on DAI FFFF fit; the byte after the
// memory image keeps its value.
TEST(BasicTransfer, TableEndingOnTheLastAddress) {
  Session s;
  const std::string program = Filled(32000, 5), table = Filled(0xFC14 - 32000, 6);
  s.folder.Write("prog.txt", TransferFile('0', "P", {Block(program), Block(table)}));
  s.folder.Write("basic.sta", PatternImage());
  StartTransfer(s, "1", "prog.txt", "basic.sta");
  EXPECT_EQ(s.Row(19), "   fin : 80EC");
  const std::string image = s.folder.Read("basic.sta");
  EXPECT_EQ(ByteChanges(ConvertedImage(program, table), image), "");
  EXPECT_EQ(image.substr(Offset(0x02A3), 4), std::string("\xFF\xFF\x00\x00", 4));
}

// What would stop the conversion half-way, or write past DAI FFFF, is refused
// before anything is written; the name line stays, the message follows it.
TEST(BasicTransfer, RefusedBeforeAnyWrite) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> rows;  // from row 16
  };
  const std::string tooLong = " erreur, un bloc du fichier dépasse 32767 octets.";
  const std::string tooFar = " erreur, la table des variables est au-delà de la position 32767";
  const Case cases[] = {
      {"program 8000", TransferFile('0', "P", {Block("abc", 0x8000), Block("")}), {tooLong}},
      {"table FFFF", TransferFile('0', "P", {Block("abc"), Block("xy", 0xFFFF)}), {tooLong}},
      {"table length at 32768",
       TransferFile('0', "", {Block(Filled(32758, 7)), Block("")}),
       {tooFar, " du fichier, qui est trop long."}},
      {"table data after 32767",
       TransferFile('0', "", {Block(Filled(32757, 7)), Block("t")}),
       {tooFar, " du fichier, qui est trop long."}},
      {"past FFFF",
       TransferFile('0', "", {Block(Filled(32000, 8)), Block(Filled(0xFC15 - 32000, 9))}),
       {" erreur, le programme et ses variables finiraient en 10000, au-delà de FFFF."}},
  };
  for (const Case& c : cases) {
    Session s;
    s.folder.Write("prog.txt", c.file);
    s.folder.Write("basic.sta", PatternImage());
    StartTransfer(s, "1", "prog.txt", "basic.sta");
    int row = 16;
    for (const std::string& text : c.rows) EXPECT_EQ(s.Row(row++), text) << c.what;
    EXPECT_EQ(s.Row(row++), " L'image n'a pas été modifiée.") << c.what;
    EXPECT_EQ(s.Row(row), " Appuyez sur une touche pour continuer...") << c.what;
    EXPECT_EQ(s.Colours(16), "15/2") << c.what;
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 12") << c.what;
    EXPECT_EQ(ByteChanges(PatternImage(), s.folder.Read("basic.sta")), "") << c.what;
    EXPECT_FALSE(s.files.IsOpen(2)) << c.what;
  }
}

}  // namespace
}  // namespace dai
