#include "transfer/transfer_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "app/run_frame.h"
#include "dialog/file_pair.h"
#include "transfer/transfer_test_files.h"

namespace dai {
namespace {

using namespace test;

// The reader's routines on their own: a state with the two files open, as a
// conversion has them after its checks.
struct Reader {
  explicit Reader(const std::string& transfer, const std::string& image = PatternImage()) : files(folder.fd()), s(console, files) {
    InitConstants(s);
    folder.Write("t.txt", transfer);
    folder.Write("i.sta", image);
    s.SourceName = "t.txt";
    s.DestinationName = "i.sta";
    OpenFilePair(s);
  }
  TempFolder folder;
  Console console;
  FileTable files;
  State s;
};

// Each routine leaves ReadPosition where the next one expects it: on the
// last byte consumed, two before the next length field.
TEST(TransferReader, PositionsFromBlockToBlock) {
  Reader r(TransferFile('0', "AB", {Block("xyz"), Block("")}));
  State& s = r.s;
  s.ExpectedTypeCode = 0x30;
  s.NameLabel = "du programme : ";
  CheckTransferType(s);
  EXPECT_TRUE(s.LastKey.empty());
  EXPECT_EQ(s.ReadPosition, 1);
  ReadTransferName(s);
  EXPECT_EQ(s.NameLength, 2);
  EXPECT_EQ(s.TransferName, "AB");
  EXPECT_EQ(s.ReadPosition, 6);

  s.ReadPosition = Wrap16(s.ReadPosition - 1);
  ReadBlockLength(s);
  EXPECT_EQ(s.ReadPosition, 8);
  EXPECT_EQ(s.BlockLength, 3);
  s.BlockDestination = 0x1000;
  CopyBlockToImage(s);
  EXPECT_EQ(s.ReadPosition, 13);
  EXPECT_FALSE(s.files.IsOpen(1));
  EXPECT_FALSE(s.files.IsOpen(2));

  OpenFilePair(s);
  s.ReadPosition = Wrap16(s.ReadPosition - 1);
  ReadBlockLength(s);
  EXPECT_EQ(s.ReadPosition, 15);
  EXPECT_EQ(s.BlockLength, 0);
  s.BlockDestination = 0x2000;
  CopyBlockToImage(s);
  EXPECT_EQ(s.ReadPosition, 17);
  EXPECT_FALSE(s.files.IsOpen(1));

  // The block changed DAI 1000 to 1003, the last to 0; the empty one nothing.
  std::string expected = PatternImage();
  Poke(expected, 0x1000, std::string("xyz\0", 4));
  EXPECT_EQ(ByteChanges(expected, r.folder.Read("i.sta")), "");
}

// A block can be read while its length field starts at 32765 or lower; its
// data may then run on to 65534. Later starts have wrapped ReadPosition below
// 1, and the file services refuse the read.
TEST(TransferReader, BlocksNearTheLimitOfReadPosition) {
  struct Case {
    int32_t start;  // position of the first length byte
    int32_t length;
    bool refused;
  };
  for (const Case c : {Case{32765, 32767, false}, Case{32766, 1, true}, Case{32768, 1, true}}) {
    std::string transfer(static_cast<size_t>(c.start - 1), 'f');
    std::string data(static_cast<size_t>(c.length), '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(1 + i % 200);
    transfer += Block(data);
    Reader r(transfer);
    State& s = r.s;
    s.ReadPosition = Wrap16(c.start - 3);
    s.BlockDestination = 0x4000;
    if (c.refused) {
      EXPECT_THROW(
          {
            ReadBlockLength(s);
            CopyBlockToImage(s);
          },
          PlatformError)
          << c.start;
      continue;
    }
    ReadBlockLength(s);
    ASSERT_EQ(s.BlockLength, c.length);
    CopyBlockToImage(s);
    EXPECT_EQ(s.ReadPosition, Wrap16(c.start + 2 + c.length));
    std::string expected = PatternImage();
    Poke(expected, 0x4000, data + '\0');
    EXPECT_EQ(ByteChanges(expected, r.folder.Read("i.sta")), "") << c.start;
  }
}

// Lengths of 0x8000 and more are negative: nothing is copied and ReadPosition
// stays two past the length field.
TEST(TransferReader, NegativeAndEmptyBlocksWriteNothing) {
  for (const int declared : {0x0000, 0x8000, 0xFFFF}) {
    Reader r(TransferFile('1', "", {Block("abcd", declared)}));
    State& s = r.s;
    s.ReadPosition = 3;  // two before the length field, after an empty name
    ReadBlockLength(s);
    EXPECT_EQ(s.BlockLength, Wrap16(declared));
    s.BlockDestination = 0x1000;
    CopyBlockToImage(s);
    EXPECT_EQ(s.ReadPosition, 8);
    EXPECT_FALSE(s.files.IsOpen(2));
    EXPECT_EQ(ByteChanges(PatternImage(), r.folder.Read("i.sta")), "") << declared;
  }
}

// A block that ends on DAI FFFF leaves the byte after the memory image, which
// is the saved state's own, as it was.
TEST(TransferReader, BlockEndingOnTheLastAddress) {
  Reader r(TransferFile('1', "", {Block("\x11\x22")}));
  State& s = r.s;
  s.ReadPosition = 3;
  ReadBlockLength(s);
  s.BlockDestination = 0xFFFE;
  CopyBlockToImage(s);
  std::string expected = PatternImage();
  Poke(expected, 0xFFFE, "\x11\x22");
  EXPECT_EQ(ByteChanges(expected, r.folder.Read("i.sta")), "");
}

// A wrong type code: both bytes as one 16-bit value, rows 14 to 17, the key
// wait on row 19, the image untouched and screen 12 again after the key.
TEST(TransferReader, WrongTypeMessages) {
  struct Case {
    std::string choice;
    std::string file;
    std::string kind;
    std::string expected;
    std::string found;
  };
  const Case cases[] = {
      {"1", TransferFile('1', "P", {}), "'BASIC'", "30", "31"},
      {"1", std::string("\x30\x01\x00\xA5", 4) + std::string(256, 'n'), "'BASIC'", "30", "130"},
      {"1", std::string("\x00\x00\x05", 3), "'BASIC'", "30", "0"},
      {"1", std::string("\x30\x80", 2), "'BASIC'", "30", "8030"},
      {"3", TransferFile('2', "V", {}), "'langage machine'", "31", "32"},
      {"2", TransferFile('0', "P", {}), "'variable BASIC'", "32", "30"},
  };
  for (const Case& c : cases) {
    Session s;
    s.folder.Write("t.txt", c.file);
    s.folder.Write("i.sta", PatternImage());
    StartTransfer(s, c.choice, "t.txt", "i.sta");
    EXPECT_EQ(s.Row(12), "           i.sta");
    EXPECT_EQ(s.Row(13), "");
    EXPECT_EQ(s.Row(14), "           Le fichier t.txt");
    EXPECT_EQ(s.Row(15), "           n'est pas un fichier " + c.kind);
    EXPECT_EQ(s.Row(16), "               le code doit être &H" + c.expected);
    EXPECT_EQ(s.Row(17), "                          et non &H" + c.found);
    EXPECT_EQ(s.Row(18), "");
    EXPECT_EQ(s.Row(19), " Appuyez sur une touche pour continuer...");
    EXPECT_EQ(s.Colours(17), "15/2");
    EXPECT_EQ(s.Colours(19), "10/2:1-41 15/2:42-80");
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 12");
    EXPECT_FALSE(s.files.IsOpen(1));
    EXPECT_EQ(ByteChanges(PatternImage(), s.folder.Read("i.sta")), "") << c.found;
  }
}

// The name line on row 14, whatever the name's bytes; the cursor then stands
// on row 16 (a type-1 file with an empty code block shows its rows from there).
TEST(TransferReader, NameLine) {
  struct Case {
    std::string name;
    std::string row;
  };
  const Case cases[] = {
      {"DEMO", "Nom du programme : DEMO"},
      {"", "Nom du programme :"},
      {"caf\x82", "Nom du programme : café"},
  };
  for (const Case& c : cases) {
    Session s;
    s.folder.Write("t.txt", TransferFile('1', c.name, {Block(Address(0x400)), Block("")}));
    s.folder.Write("i.sta", PatternImage());
    StartTransfer(s, "3", "t.txt", "i.sta");
    EXPECT_EQ(s.Row(14), c.row);
    EXPECT_EQ(s.Row(15), "");
    EXPECT_EQ(s.Row(16), " L'adresse d'implantation du programme");
  }
}

// Transfer files cut short, of each type, at the places that matter. A name,
// a load address, a type byte, a program length or data that runs past the
// end of the file is refused before anything is written, a name in place of
// its line, and so is a file that ends between the two bytes of a length; a
// cut that leaves all of them in the file (the framing byte after the data
// gone, or the file ending where block 3 would start) gives the screen and
// the image of the conversion of a whole file. Block 2's length field of
// types 1 and 2 is never read, so what it declares is never missing.
TEST(TransferReader, FilesCutShort) {
  // One image for the three types: the variable table holds the entry of the
  // FPT variable AB, whose storage starts at DAI 2000.
  std::string image = PatternImage();
  Poke(image, 0x02A1, Address(0x0500) + Address(0x0504));
  Poke(image, 0x0500, "\x42" "AB\x02" + Address(0x2000));
  const std::string code = "\x3E\x01\xC9\x0F\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC";
  const std::string basic = TransferFile('0', "P", {Block("abcdef"), Block("wxyz")});
  const std::string machine = TransferFile('1', "MC", {Block(Address(0x0400)), Block(code)});
  const std::string variable = TransferFile('2', "AB", {Block(std::string(1, '\0')), Block("xyz")});
  const auto cut = [](const std::string& file, size_t dropped) { return file.substr(0, file.size() - dropped); };
  const std::string incomplete = " erreur, le fichier est incomplet : il manque";
  struct Case {
    const char* what;
    std::string choice;
    std::string file;
    // Refused: the rows from `from` up to the image line. Otherwise the file
    // whose conversion shows the same rows and leaves the same image.
    std::vector<std::string> refusal;
    std::string sameAs = "";
    int from = 16;
  };
  const Case cases[] = {
      {"type 0, inside the name", "1", cut(TransferFile('0', "PROG", {Block("ab")}), 9),
       {incomplete + " 2 octets", " à la fin du nom."}, "", 14},
      {"type 0, the type code alone", "1", "0", {incomplete + " 2 octets", " à la longueur du programme."}},
      {"type 0, inside the program's length", "1", cut(basic, 17),
       {incomplete + " 1 octet", " à la longueur du programme."}},
      {"type 0, inside the program", "1", cut(TransferFile('0', "P", {Block("abcdef")}), 4),
       {incomplete + " 3 octets", " à la fin du programme."}},
      {"type 0, inside the table", "1", cut(basic, 3), {incomplete + " 2 octets", " à la fin de la table des variables."}},
      {"type 0, inside the table's length, high byte 1", "1",
       cut(TransferFile('0', "P", {Block("abcdef"), Block(std::string(256, 't'))}), 259),
       {incomplete + " 1 octet", " à la longueur de la table des variables."}},
      {"type 0, inside the table's length, high byte 0", "1", cut(basic, 7),
       {incomplete + " 1 octet", " à la longueur de la table des variables."}},
      {"type 0, after the program's data", "1", cut(basic, 9), {}, TransferFile('0', "P", {Block("abcdef")})},
      {"type 0, before the last framing byte", "1", cut(basic, 1), {}, basic},
      {"type 1, inside the load address", "3", cut(machine, 22),
       {incomplete + " 1 octet", " à l'adresse d'implantation du programme."}},
      {"type 1, before block 2", "3", cut(machine, 26),
       {incomplete + " 2 octets", " à l'adresse d'implantation du programme."}},
      // 16 code bytes declared, 4 held: nothing of it is written.
      {"type 1, inside the code", "3", cut(machine, 13), {incomplete + " 12 octets", " à la fin du programme."}},
      {"type 1, one byte missing", "3", cut(machine, 2), {incomplete + " 1 octet", " à la fin du programme."}},
      {"type 1, inside the code's length", "3", cut(machine, 19),
       {incomplete + " 1 octet", " à la longueur du programme."}},
      {"type 1, right after the load address", "3", cut(machine, 20), {},
       TransferFile('1', "MC", {Block(Address(0x0400))})},
      {"type 1, before the last framing byte", "3", cut(machine, 1), {}, machine},
      {"type 1, block 2 declaring 300 bytes", "3",
       cut(TransferFile('1', "MC", {Block(Address(0x0400), 300), Block(code)}), 1), {}, machine},
      {"type 2, inside the name", "2", cut(variable, 14), {incomplete + " 1 octet", " à la fin du nom."}, "", 14},
      {"type 2, before the type byte", "2", cut(variable, 9), {incomplete + " 1 octet", " au type de la variable."}},
      {"type 2, inside the data", "2", cut(variable, 3),
       {" type FPT", incomplete + " 2 octets", " à la fin des données de la variable."}},
      {"type 2, inside the data's length", "2", cut(variable, 6),
       {" type FPT", incomplete + " 1 octet", " à la longueur des données de la variable."}},
      {"type 2, right after the type byte", "2", cut(variable, 7), {},
       TransferFile('2', "AB", {Block(std::string(1, '\0'))})},
      {"type 2, before the last framing byte", "2", cut(variable, 1), {}, variable},
      {"type 2, block 2 declaring 300 bytes", "2",
       cut(TransferFile('2', "AB", {Block(std::string(1, '\0'), 300), Block("xyz")}), 1), {}, variable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.folder.Write("t.txt", c.file);
    s.folder.Write("i.sta", image);
    StartTransfer(s, c.choice, "t.txt", "i.sta");
    if (c.refusal.empty()) {
      Session whole;
      whole.folder.Write("t.txt", c.sameAs);
      whole.folder.Write("i.sta", image);
      StartTransfer(whole, c.choice, "t.txt", "i.sta");
      for (int r = 14; r <= 24; ++r) EXPECT_EQ(s.Row(r), whole.Row(r)) << "row " << r;
      s.Type("x");
      whole.Type("x");
      EXPECT_EQ(s.Row(1), " écran 12");
      EXPECT_EQ(ByteChanges(whole.folder.Read("i.sta"), s.folder.Read("i.sta")), "");
      continue;
    }
    int row = c.from;
    for (const std::string& text : c.refusal) EXPECT_EQ(s.Row(row++), text) << "row " << row - 1;
    EXPECT_EQ(s.Row(row++), " L'image n'a pas été modifiée.");
    EXPECT_EQ(s.Row(row), " Appuyez sur une touche pour continuer...");
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 12");
    EXPECT_EQ(ByteChanges(image, s.folder.Read("i.sta")), "");
  }
}

// Whatever a transfer file holds past a right type code (names of control
// characters, lengths of every size, files that end anywhere), each
// conversion ends with a key wait and screen 12 comes back: none ends the run.
TEST(TransferReader, NoTransferFileEndsTheRun) {
  std::mt19937 random(20240601);
  struct Kind {
    std::string choice;
    char type;
  };
  for (const Kind& k : {Kind{"1", '0'}, Kind{"2", '2'}, Kind{"3", '1'}}) {
    for (int n = 0; n < 12; ++n) {
      const size_t size = n < 8 ? 2 + random() % 64 : 32700 + random() % 400;
      std::string file(size, '\0');
      for (char& b : file) b = static_cast<char>(random());
      file[0] = k.type;
      file[1] = '\0';
      // The long ones get a short name and a data length close to the limits:
      // the program's for type 0, the code's for type 1, the data's for type 2.
      if (n >= 8) {
        const size_t name = random() % 4;
        file[2] = static_cast<char>(name);
        const size_t high = name + (k.type == '0' ? 5 : k.type == '1' ? 11 : 10);
        file[high] = static_cast<char>(n < 11 ? 0x7F : 0x80 + random() % 128);
        file[high + 1] = static_cast<char>(0xF0 + random() % 16);
      }
      Session s;
      s.folder.Write("t.txt", file);
      s.folder.Write("i.sta", PatternImage());
      StartTransfer(s, k.choice, "t.txt", "i.sta");
      s.Type("x");
      EXPECT_EQ(s.Row(1), " écran 12") << k.type << " " << n;
      EXPECT_FALSE(s.Finished()) << k.type << " " << n;
    }
  }
}

}  // namespace
}  // namespace dai
