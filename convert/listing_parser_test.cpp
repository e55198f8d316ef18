#include "convert/listing_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/listing_test_support.h"

namespace dai {
namespace {

using namespace std::string_literals;
using namespace test;
using namespace test::listing;

Report Bad(const std::string& hex, const std::string& shown, int line, int column) {
  return {"          valeur hors 0/F = &H" + hex + " caractère erroné (" + shown + ")",
          "          ligne " + std::to_string(line) + "  octet " + std::to_string(column) + " / 53 octets par ligne"};
}

// Line addresses are skipped, never compared: the bytes follow each other
// from the load address whatever the later lines say.
TEST(ListingParser, NominalLinesFollowEachOther) {
  const std::string code = Counting(48, 0xA0);
  const std::string listing = CodeLine(0x0400, code.substr(0, 16)) + CodeLine(0x9999, code.substr(16, 16)) +
                              CodeLine(0x0000, code.substr(32)) + "\0"s;
  ListingSession s;
  EXPECT_EQ(s.Convert(listing), std::vector<Report>{});
  EXPECT_EQ(s.Row(16), " en langage machine est : #400,");
  EXPECT_EQ(s.Row(17), "   l'adresse de fin est : #430");
  EXPECT_EQ(ByteChanges(WithCode(PatternImage(), 0x0400, code), s.ImageAfterKey()), "");
  EXPECT_EQ(s.state.LoadAddress, 0x0400);
  EXPECT_EQ(s.state.ByteCount, 48);
  EXPECT_EQ(s.state.ConsumedCount, 3 * 53);
  EXPECT_EQ(s.state.ReadPosition, 3 * 53);  // the last carriage return; the final 0 is not read
}

// Fields shorter or longer than the parser expects: terminators and the
// leftovers of earlier fields taken as digits, skipped fields, counts that
// run ahead of the real position.
TEST(ListingParser, FieldsOfEveryLength) {
  struct Case {
    const char* name;
    std::string listing;
    int32_t load;
    std::string code;
    int consumed;
    std::vector<Report> reports;
  };
  const Case cases[] = {
      {"address line alone", "0400\r\0"s, 0x0400, "", 5, {}},
      {"one-character field", "0400 5 11\r\0"s, 0x0400, "\x5F\x11", 11, {Bad("20", " ", 1, 7)}},
      {"lower-case digit", "0400 c3\r\0"s, 0x0400, "\xF3", 8, {Bad("63", "c", 1, 6)}},
      {"three-digit field skipped", "0400 123 45\r\0"s, 0x0400, "\x45", 13, {}},
      {"four-digit field skipped", "0400 1234 45\r\0"s, 0x0400, "\x45", 13, {}},
      {"two blanks in a row", "0400 12  34\r\0"s, 0x0400, "\x12\xFF\x34", 14,
       {Bad("20", " ", 1, 9), Bad("2", "☻", 1, 10)}},
      {"short first field", "400 12\r\0"s, 0x400F, "\x12", 8, {Bad("20", " ", 1, 4)}},
      {"first field 0000", "0000 C3 11\r\0"s, 0xC3FF, "\x11", 13, {Bad("20", " ", 1, 8), Bad("0", "\0"s, 1, 9)}},
      {"bad digit at count 53", "0400 1234" + Repeat(" 00", 14) + " G0\r\0"s, 0x0400, std::string(14, '\0') + "\xF0",
       55, {Bad("47", "G", 2, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingSession s;
    EXPECT_EQ(s.Convert(c.listing), c.reports);
    EXPECT_EQ(s.Row(15), " L'adresse d'implantation du programme");
    EXPECT_EQ(ByteChanges(WithCode(PatternImage(), c.load, c.code), s.ImageAfterKey()), "");
    EXPECT_EQ(s.state.LoadAddress, c.load);
    EXPECT_EQ(s.state.ByteCount, static_cast<int16_t>(c.code.size()));
    EXPECT_EQ(s.state.ConsumedCount, c.consumed);
  }
}

// The report's rows and colours while it waits, and the wipe that leaves
// the end screen clean.
TEST(ListingParser, ReportShowsLineAndColumnThenIsWiped) {
  std::string line3 = CodeLine(0x0420, Counting(16));
  line3.replace(5, 2, "AG");  // the seventh byte of the third line
  const std::string listing = CodeLine(0x0400, Counting(16)) + CodeLine(0x0410, Counting(16)) + line3 + "\0"s;
  ListingSession s;
  s.folder.Write("code.txt", listing);
  s.Type("2code.txt\rutil.sta\r");
  EXPECT_EQ(s.Row(14), "          TRAITEMENT DES ERREURS DE SAISIE DE LA LISTE DE CODES");
  EXPECT_EQ(s.Row(15), "");
  EXPECT_EQ(s.Row(16), "          valeur hors 0/F = &H47 caractère erroné (G)");
  EXPECT_EQ(s.Row(17), "          ligne 3  octet 7 / 53 octets par ligne");
  EXPECT_EQ(s.Row(18), "          Veuillez noter ces valeurs pour corriger la liste initiale");
  EXPECT_EQ(s.Row(19), " Appuyez sur une touche pour continuer...");
  EXPECT_EQ(s.Colours(14), "14/4:1-63 15/2:64-80");
  EXPECT_EQ(s.Colours(15), "15/2");
  EXPECT_EQ(s.Colours(16), "14/4:1-53 15/2:54-80");
  EXPECT_EQ(s.Colours(17), "14/4:1-48 15/2:49-80");
  EXPECT_EQ(s.Colours(18), "14/4:1-68 15/2:69-80");
  EXPECT_EQ(s.Colours(19), "10/2:1-41 15/2:42-80");

  s.Type("x");
  EXPECT_EQ(s.Row(14), "");
  EXPECT_EQ(s.Colours(14), "15/2");
  EXPECT_EQ(s.Row(15), " L'adresse d'implantation du programme");
  EXPECT_EQ(s.Row(16), " en langage machine est : #400,");
  EXPECT_EQ(s.Row(17), "   l'adresse de fin est : #430");
  EXPECT_EQ(s.Row(18), " Veuillez noter ces informations, utiles pour la sauvegarde,");
  EXPECT_EQ(s.Row(19), " après transfert dans l'émulateur MESS.");
  for (int r = 15; r <= 21; ++r) EXPECT_EQ(s.Colours(r), "15/2") << "row " << r;
  EXPECT_EQ(s.Row(22), " Appuyez sur une touche pour continuer...");
  std::string code = Counting(16) + Counting(16) + Counting(16);
  code[32] = '\xAF';
  EXPECT_EQ(ByteChanges(WithCode(PatternImage(), 0x0400, code), s.ImageAfterKey()), "");
}

// The bad character is printed as it is: a carriage return ends its row
// early, the rest of the report comes one row lower and the prompt's row is
// left as it was by the wipe.
TEST(ListingParser, CarriageReturnAsBadDigitShiftsTheReport) {
  ListingSession s;
  s.folder.Write("code.txt", "0400 11 5\r\0"s);
  s.Type("2code.txt\rutil.sta\r");
  EXPECT_EQ(s.Row(16), "          valeur hors 0/F = &HD caractère erroné (");
  EXPECT_EQ(s.Row(17), ")");
  EXPECT_EQ(s.Colours(17), "14/4:1-1 15/2:2-80");
  EXPECT_EQ(s.Row(18), "          ligne 1  octet 10 / 53 octets par ligne");
  EXPECT_EQ(s.Row(19), "          Veuillez noter ces valeurs pour corriger la liste initiale");
  EXPECT_EQ(s.Row(20), " Appuyez sur une touche pour continuer...");
  s.Type("x");
  EXPECT_EQ(s.Row(17), "   l'adresse de fin est : #402");
  EXPECT_EQ(s.Row(19), " après transfert dans l'émulateur MESS.");
  EXPECT_EQ(s.Row(20), " Appuyez sur une touche pour continuer...");
  EXPECT_EQ(s.Row(22), " Appuyez sur une touche pour continuer...");
  EXPECT_EQ(ByteChanges(WithCode(PatternImage(), 0x0400, "\x11\x5F"), s.ImageAfterKey()), "");
}

// What a skipped line address leaves in FieldBuffer decides the load address
// of the next conversion's short first field; the check made before writing
// sees the same leftovers, so code that ends exactly at DAI FFFF passes it.
TEST(ListingParser, FieldBufferCarriesOverToTheNextConversion) {
  ListingSession s;
  EXPECT_EQ(s.Convert("0400 11\rFFF0\r\0"s), std::vector<Report>{});
  s.Type("x");

  // "F " then the leftovers "F" and "0" of the skipped "FFF0": FFF0.
  std::string listing = "F";
  for (int i = 0; i < 16; ++i) listing += " 0" + std::string(1, "0123456789ABCDEF"[i]);
  EXPECT_EQ(s.Convert(listing + "\r\0"s), std::vector<Report>{Bad("20", " ", 1, 2)});
  EXPECT_EQ(s.Row(16), " en langage machine est : #FFF0,");
  EXPECT_EQ(s.Row(17), "   l'adresse de fin est : #10000");
  std::string expected = WithCode(PatternImage(), 0x0400, "\x11");
  // The last byte is DAI FFFF: the saved state's byte after it is kept.
  expected.replace(test::kRamOffset + 0xFFF0, 16, Counting(16));
  EXPECT_EQ(ByteChanges(expected, s.ImageAfterKey()), "");
}

}  // namespace
}  // namespace dai
