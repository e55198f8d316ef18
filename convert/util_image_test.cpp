#include "convert/util_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/listing_test_support.h"

namespace dai {
namespace {

using namespace std::string_literals;
using namespace test;
using namespace test::listing;

const std::string kHeader = "     ATTENTION, votre programme empiète sur la Vidéo RAM";
const std::string kPrompt = " Appuyez sur une touche pour continuer...";

// Rows 20 and 21 by end address (load address + byte count): each bound of
// the display modes on both sides. The header stands whenever a mode does.
TEST(UtilImage, VideoRamWarningBounds) {
  struct Case {
    int32_t end;
    const char* modes;  // row 21; empty: both rows blank
  };
  const Case cases[] = {
      {0x0400, ""},
      {0x63B8, ""},  // 23623 left
      {0x63B9, " des modes : 5 et 6."},
      {0x6C16, " des modes : 5 et 6."},  // 21481 left
      {0x6C17, " des modes : 5 et 6."},
      {0xA65C, " des modes : 5 et 6."},  // 6563 left
      {0xA65D, " des modes : 3 et 4, 5 et 6."},
      {0xB350, " des modes : 3 et 4, 5 et 6."},  // 3247 left
      {0xB351, " des modes : 0, 3 et 4, 5 et 6."},
      {0xB7A0, " des modes : 0, 3 et 4, 5 et 6."},  // 2143 left
      {0xB7A1, " des modes : 0, 1 et 2, 3 et 4, 5 et 6."},
      {0xC000, " des modes : 0, 1 et 2, 3 et 4, 5 et 6."},  // past the top: negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "end 0x" << c.end);
    Session s;  // not started: the warning is drawn on this thread
    Console& con = s.console;
    con.SetColours(15, 2);
    con.Clear();
    con.Locate(20, 1);
    s.state.LoadAddress = c.end - 0x100;
    s.state.ByteCount = 0x100;
    VideoRamWarning(s.state);
    const std::string modes = c.modes;
    EXPECT_EQ(s.Row(20), modes.empty() ? "" : kHeader);
    EXPECT_EQ(s.Row(21), modes);
    EXPECT_EQ(s.Colours(20), modes.empty() ? "15/2" : "14/4:1-57 15/2:58-80");
    EXPECT_EQ(s.Colours(21), modes.empty() ? "15/2" : "14/4:1-" + std::to_string(modes.size()) + " 15/2:" +
                                                          std::to_string(modes.size() + 1) + "-80");
    const Page p = s.page();
    EXPECT_EQ(p.CursorRow(), 22);
    EXPECT_EQ(p.fg, 15);
    EXPECT_EQ(p.bg, 2);
  }
}

// Code that reaches the video memory, through the menus: the end screen,
// the warning in its colours, the prompt, and screen 11b after the key.
TEST(UtilImage, EndScreenWithWarning) {
  const std::string code = Counting(32, 0x40);
  ListingSession s;
  EXPECT_EQ(s.Convert(NominalListing(0xB790, code)), std::vector<Report>{});
  const char* rows[] = {
      "",
      " L'adresse d'implantation du programme",
      " en langage machine est : #B790,",
      "   l'adresse de fin est : #B7B0",
      " Veuillez noter ces informations, utiles pour la sauvegarde,",
      " après transfert dans l'émulateur MESS.",
      "     ATTENTION, votre programme empiète sur la Vidéo RAM",
      " des modes : 0, 1 et 2, 3 et 4, 5 et 6.",
      " Appuyez sur une touche pour continuer...",
  };
  for (int r = 14; r <= 22; ++r) EXPECT_EQ(s.Row(r), rows[r - 14]) << "row " << r;
  for (int r = 14; r <= 19; ++r) EXPECT_EQ(s.Colours(r), "15/2") << "row " << r;
  EXPECT_EQ(s.Colours(20), "14/4:1-57 15/2:58-80");
  EXPECT_EQ(s.Colours(21), "14/4:1-39 15/2:40-80");
  EXPECT_EQ(s.Colours(22), "10/2:1-41 15/2:42-80");
  EXPECT_EQ(s.Row(23), "");
  EXPECT_EQ(ByteChanges(WithCode(PatternImage(), 0xB790, code), s.ImageAfterKey()), "");
  EXPECT_FALSE(s.files.IsOpen(1));
  EXPECT_FALSE(s.files.IsOpen(2));
}

// The longest listing a 16-bit read position can hold is converted whole.
TEST(UtilImage, ListingOf32767BytesIsConverted) {
  std::string listing, code;
  for (int i = 0; i < 618; ++i) {
    listing += CodeLine(0x0400 + 16 * i, Counting(16, i));
    code += Counting(16, i);
  }
  listing += "ABCD 11 222\r\0"s;  // a skipped field ends the last line
  code += "\x11";
  ASSERT_EQ(listing.size(), 32767u);
  ListingSession s;
  EXPECT_EQ(s.Convert(listing), std::vector<Report>{});
  EXPECT_EQ(s.Row(17), "   l'adresse de fin est : #2AA1");
  EXPECT_EQ(ByteChanges(WithCode(PatternImage(), 0x0400, code), s.ImageAfterKey()), "");
}

// Listings the parse could not finish, or whose code would not fit, are
// refused before anything is written: no report, the message from row 15,
// the image unchanged to the last byte, screen 11b after the key.
TEST(UtilImage, RefusedListingsLeaveTheImageUnchanged) {
  std::string windows = CodeLine(0x0400, Counting(16)) + CodeLine(0x0410, Counting(16));
  windows[5] = 'c';  // a bad digit before the first line end: not reported
  for (size_t at = 0; (at = windows.find('\r', at)) != std::string::npos; at += 2) windows.insert(at + 1, "\n");
  // The same lines with Unix line ends, as stage 1 leaves them: unchanged
  // but for the final 0.
  std::string unixEnds = CodeLine(0x0400, Counting(16)) + CodeLine(0x0410, Counting(16));
  for (char& c : unixEnds) c = c == '\r' ? '\n' : c;
  unixEnds += '\0';
  std::string tooLong;
  for (int i = 0; i < 618; ++i) tooLong += CodeLine(0x0400 + 16 * i, Counting(16));
  tooLong += "ABCD 11 222\r\r\0"s;
  // 11000 empty fields count 3 each: the count passes 32767 before the fault.
  const std::string emptyFields = "0400\r" + std::string(11000, '\r') + "12345 \r\0"s;
  const std::vector<std::string> unixAdvice = {
      " Ses fins de ligne sont des sauts de ligne seuls (0A) : donnez-lui d'abord",
      " des fins de ligne windows (0D0A), puis passez-la par l'étape 1."};
  struct Case {
    const char* name;
    std::string listing;
    std::vector<std::string> rows;  // from row 15, before the image line
  };
  const Case cases[] = {
      {"Windows line ends",
       windows,
       {" Erreur ligne 2, octet 1 : un saut de ligne (0A) dans la liste.",
        " Ses fins de ligne sont celles de windows (0D0A) : passez-la d'abord",
        " par l'étape 1, qui les change en fins de ligne DAI (0D)."}},
      {"Unix line ends",
       unixEnds,
       {" Erreur ligne 2, octet 0 : un saut de ligne (0A) dans la liste.", unixAdvice[0], unixAdvice[1]}},
      {"a line feed first", "\n0400 11\r\0"s,
       {" Erreur ligne 1, octet 1 : un saut de ligne (0A) dans la liste.", unixAdvice[0], unixAdvice[1]}},
      {"field of five characters",
       "0400 11 22333 44\r\0"s,
       {" Erreur ligne 1, octet 13 : un champ de plus de 4 caractères.",
        " Adresses et octets sont suivis d'un espace ou d'une fin de ligne."}},
      {"no last line end",
       "0400 11 22\0"s,
       {" Erreur ligne 1, octet 11 : la liste finit sans fin de ligne.",
        " Terminez sa dernière ligne par une fin de ligne."}},
      {"no last line end nor final 0",
       "0400 11 22",
       {" Erreur ligne 1, octet 11 : la liste finit sans fin de ligne.",
        " Terminez sa dernière ligne par une fin de ligne."}},
      {"long listing of empty fields",
       emptyFields,
       {" Erreur ligne 623, octet 44 : un champ de plus de 4 caractères.",
        " Adresses et octets sont suivis d'un espace ou d'une fin de ligne."}},
      {"32768 bytes", tooLong, {" Erreur, la liste fait 32768 octets, 32767 au plus."}},
      {"last byte past FFFF",
       NominalListing(0xFFF8, Counting(9)),
       {" Erreur, le programme finirait en #10000, au-delà de #FFFF."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingSession s;
    EXPECT_EQ(s.Convert(c.listing), std::vector<Report>{});
    std::vector<std::string> rows = c.rows;
    rows.push_back(" L'image n'a pas été modifiée.");
    rows.push_back(kPrompt);
    for (size_t i = 0; i < rows.size(); ++i) {
      const int r = 15 + static_cast<int>(i);
      EXPECT_EQ(s.Row(r), rows[i]) << "row " << r;
      if (i + 1 < rows.size()) {
        EXPECT_EQ(s.Colours(r), "15/2") << "row " << r;
      }
    }
    EXPECT_EQ(s.Row(15 + static_cast<int>(rows.size())), "");
    EXPECT_EQ(ByteChanges(PatternImage(), s.ImageAfterKey()), "");
    EXPECT_EQ(s.folder.Read("code.txt"), c.listing);
  }
}

}  // namespace
}  // namespace dai
