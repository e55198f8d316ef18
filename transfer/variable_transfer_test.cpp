#include "transfer/variable_transfer.h"

#include <gtest/gtest.h>

#include "app/run_frame.h"
#include "dialog/file_pair.h"
#include "transfer/transfer_test_files.h"

namespace dai {
namespace {

using namespace test;

// An image whose variable table runs from `first` to `last` and holds
// `table` from `first` on; the rest of the range is blanks, which are no
// header of the tests' entries.
std::string ImageWithTable(uint16_t first, uint16_t last, const std::string& table, std::string image = PatternImage()) {
  Poke(image, 0x02A1, Address(first) + Address(last));
  if (last >= first) Poke(image, first, std::string(last - first + 1u, ' '));
  Poke(image, first, table);
  return image;
}

// An entry: header, name, size byte, storage address.
std::string Entry(int header, const std::string& name, int size, uint16_t storage) {
  return std::string(1, static_cast<char>(header)) + name + static_cast<char>(size) + Address(storage);
}

// A type-2 file: the name, the type byte, the data (its declared length
// unless told).
std::string VariableFile(const std::string& name, int type, const std::string& data, int declared = -1) {
  return TransferFile('2', name, {Block(std::string(1, static_cast<char>(type))), Block(data, declared)});
}

struct Search {
  int header;
  std::string name;
  uint16_t first, last;
  std::string table;           // from `first` on
  std::optional<int32_t> found;
};

// The byte-by-byte search: every byte from the first to the last address is
// a header candidate, names compare exactly, the first match wins.
TEST(VariableTransfer, TableSearch) {
  const Search cases[] = {
      // A decoy with the same header before the entry.
      {0x52, "AB", 0x1000, 0x1020, Entry(0x52, "AX", 0x12, 0x2000) + Entry(0x52, "AB", 0x12, 0x3000), 0x1006},
      // A header on the first address, and one on the last (its name beyond).
      {0x43, "ABC", 0x1000, 0x1020, Entry(0x43, "ABC", 0x02, 0x2000), 0x1000},
      {0x43, "ABC", 0x1000, 0x1005, "     \x43" "ABC", 0x1005},
      // The byte before the first address is not a candidate.
      {0x43, "ABC", 0x1001, 0x1020, "ABC\x02\x00\x20", std::nullopt},
      // Case counts.
      {0x52, "ab", 0x1000, 0x1020, Entry(0x52, "AB", 0x12, 0x2000), std::nullopt},
      // A name inside another entry is examined too.
      {0x41, "B", 0x1000, 0x1020, Entry(0x44, "X\x41" "B", 0x02, 0x2000), 0x1002},
      // An empty range, and a header above FF, find nothing.
      {0x43, "ABC", 0x1010, 0x100F, "", std::nullopt},
      {0x140, "", 0x1000, 0x1020, std::string(1, '\x40'), std::nullopt},
      // An empty adjusted name: the first byte equal to the header.
      {0x50, "", 0x1000, 0x1020, "  \x50", 0x1002},
      // A table up to DAI FFFF: an entry whose storage address ends on FFFF
      // is found; one a byte higher, or whose name runs past FFFF, is not.
      {0x42, "AB", 0xFFF0, 0xFFFF, std::string(10, ' ') + Entry(0x42, "AB", 0x02, 0x2000), 0xFFFA},
      {0x42, "AB", 0xFFF0, 0xFFFF, std::string(11, ' ') + Entry(0x42, "AB", 0x02, 0x2000), std::nullopt},
      {0x42, "AB", 0xFFF0, 0xFFFF, std::string(14, ' ') + Entry(0x42, "AB", 0x02, 0x2000), std::nullopt},
  };
  for (const Search& c : cases) {
    TempFolder folder;
    Console console;
    FileTable files(folder.fd());
    State s(console, files);
    InitConstants(s);
    std::string image = ImageWithTable(c.first, c.last, c.table);
    // The header just before the range, which is never examined.
    Poke(image, c.first - 1, std::string(1, static_cast<char>(c.header & 0xFF)));
    folder.Write("v.txt", "2");
    folder.Write("i.sta", image);
    s.SourceName = "v.txt";
    s.DestinationName = "i.sta";
    OpenFilePair(s);
    s.EntryHeader = static_cast<int16_t>(c.header);
    s.TransferName = c.name;
    s.NameLength = static_cast<int16_t>(c.name.size());
    EXPECT_EQ(FindVariableEntry(s), c.found) << c.name << " " << c.first;
    EXPECT_EQ(s.TableFirstAddress, c.first);
    EXPECT_EQ(s.TableLastAddress, c.last);
  }
}

// The data into the variable's storage, from its address + 2 on, with a 0
// after it; the screen shows the type and then the key wait.
TEST(VariableTransfer, DataIntoTheStorage) {
  struct Case {
    const char* what;
    std::string file;
    std::string table;
    std::string typeRow;
    uint16_t storage;
    std::string written;  // from storage + 2, the trailing 0 included
  };
  const Case cases[] = {
      {"INT", VariableFile("ABC", 0x10, "\x11\x22\x33"), Entry(0x52, "AB", 0x12, 0x1000), " type INT", 0x1000,
       std::string("\x11\x22\x33\0", 4)},
      {"FPT beside INT", VariableFile("ABC", 0x00, "\x44"),
       Entry(0x52, "AB", 0x02, 0x1000) + Entry(0x43, "ABC", 0x02, 0x2000), " type FPT", 0x2000,
       std::string("\x44\0", 2)},
      {"STR, size F2, storage A000", VariableFile("S$", 0x20, "xy"), Entry(0x61, "S", 0xF2, 0xA000), " type STR",
       0xA000, std::string("xy\0", 3)},
      {"empty data", VariableFile("S$", 0x20, ""), Entry(0x61, "S", 0x02, 0x3000), " type STR", 0x3000, ""},
      // Data that ends on DAI FFFF: the byte after the memory image stays.
      {"ends on FFFF", VariableFile("S$", 0x20, "pq"), Entry(0x61, "S", 0x02, 0xFFFC), " type STR", 0xFFFC, "pq"},
  };
  for (const Case& c : cases) {
    Session s;
    const std::string image = ImageWithTable(0x0500, 0x0540, c.table);
    s.folder.Write("var.txt", c.file);
    s.folder.Write("basic.sta", image);
    StartTransfer(s, "2", "var.txt", "basic.sta");
    EXPECT_EQ(s.Row(14), "Nom de la variable : " + c.file.substr(4, static_cast<size_t>(c.file[2]))) << c.what;
    EXPECT_EQ(s.Row(16), c.typeRow) << c.what;
    EXPECT_EQ(s.Row(17), " Appuyez sur une touche pour continuer...") << c.what;
    // The files stay open until the menu closes them.
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 12") << c.what;
    EXPECT_FALSE(s.files.IsOpen(1)) << c.what;
    std::string expected = image;
    if (!c.written.empty()) Poke(expected, c.storage + 2, c.written);
    EXPECT_EQ(ByteChanges(expected, s.folder.Read("basic.sta")), "") << c.what;
  }
}

// Every message that stops the conversion leaves the image as it was.
TEST(VariableTransfer, MessagesAndRefusals) {
  struct Case {
    const char* what;
    std::string file;
    std::string table;
    std::vector<std::string> rows;  // from row 16
    uint16_t first = 0x0500, last = 0x0540;  // the table's bounds
  };
  const std::string unchanged = " L'image n'a pas été modifiée.";
  const Case cases[] = {
      {"not data", VariableFile("AB", 0x05, "x"), Entry(0x42, "AB", 0x02, 0x1000),
       {" ce n'est pas un fichier data."}},
      {"size 04", VariableFile("AB", 0x00, "x"), Entry(0x42, "AB", 0x04, 0x1000),
       {" type FPT", " erreur, une adresse est dans 2 octets et non dans  4"}},
      {"storage 0", VariableFile("AB", 0x00, "x"), Entry(0x42, "AB", 0x02, 0x0000),
       {" type FPT", " erreur, le fichier image ne semble pas être issu", " d'un fichier BASIC,",
        " ou les variables n'ont pas été initialisées."}},
      {"not found", VariableFile("AB", 0x00, "x"), Entry(0x42, "AC", 0x02, 0x1000),
       {" type FPT", " erreur, cette variable est absente de la table des variables de l'image.", unchanged}},
      {"empty INT name", VariableFile("", 0x10, "x"), std::string("\x4F\x4F\x4F\x4F"),
       {" type INT", " erreur, le nom de la variable est vide.", unchanged}},
      {"data 8000", VariableFile("AB", 0x00, "x", 0x8000), Entry(0x42, "AB", 0x02, 0x1000),
       {" type FPT", " erreur, un bloc du fichier dépasse 32767 octets.", unchanged}},
      {"past FFFF", VariableFile("AB", 0x00, "xyz"), Entry(0x42, "AB", 0x02, 0xFFFC),
       {" type FPT", " erreur, les données de la variable finiraient en 10000, au-delà de FFFF.", unchanged}},
      // The data declared runs past the end of the file: its missing bytes
      // would be written as 0.
      {"file ends early", VariableFile("S$", 0x20, "z", 3), Entry(0x61, "S", 0x02, 0x3000),
       {" type STR", " erreur, le fichier est incomplet : il manque 1 octet", " à la fin des données de la variable.",
        unchanged}},
      // The table ends on DAI FFFF and the entry's storage address would take
      // its high byte from the saved state after it: no match, nothing written.
      {"entry past FFFF", VariableFile("AB", 0x00, "x"), std::string(11, ' ') + Entry(0x42, "AB", 0x02, 0x2000),
       {" type FPT", " erreur, cette variable est absente de la table des variables de l'image.", unchanged},
       0xFFF0, 0xFFFF},
  };
  for (const Case& c : cases) {
    Session s;
    const std::string image = ImageWithTable(c.first, c.last, c.table);
    s.folder.Write("var.txt", c.file);
    s.folder.Write("basic.sta", image);
    StartTransfer(s, "2", "var.txt", "basic.sta");
    int row = 16;
    for (const std::string& text : c.rows) EXPECT_EQ(s.Row(row++), text) << c.what;
    EXPECT_EQ(s.Row(row), " Appuyez sur une touche pour continuer...") << c.what;
    EXPECT_EQ(s.Colours(row - 1), "15/2") << c.what;
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 12") << c.what;
    EXPECT_EQ(ByteChanges(image, s.folder.Read("basic.sta")), "") << c.what;
  }
}

}  // namespace
}  // namespace dai
